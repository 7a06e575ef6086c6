// SPDX-License-Identifier: MIT
#include "app/column.h"

#include "convert/field_text.h"
#include "i18n/command_line_texts.h"
#include "i18n/interface_texts.h"
#include "report/calculation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace gradix {

namespace {

// Output is gathered and written in large pieces; a line is never flushed on
// its own (but see waitingForInput).
constexpr std::size_t outputChunk = 1 << 16;

class Column {
public:
    Column(const ColumnRequest& request, const ColumnServices& services)
        : request_(request), services_(services),
          piece_(std::max<std::size_t>(services.linePiece, 2)) {
        buffer_.reserve(outputChunk * 2);
    }

    int run() {
        if (request_.header) {
            put(reportHeader(*request_.header, services_.contactEmail));
            put(lineEnd());
        }
        if (request_.fromArguments) {
            for (const std::string& value : request_.values) {
                ++valueNumber_;
                if (value == "-") {
                    readLines();
                } else {
                    fromInput_ = false;
                    convert(value);
                }
                if (failed_) {
                    break;
                }
            }
        } else {
            readLines();
        }
        flush();
        if (!failed_) {
            write({});
        }
        return failed_ || refused_ ? 1 : 0;
    }

private:
    void readLines() {
        std::istream& in = *services_.input;
        while (true) {
            // Before the input may keep us waiting (a terminal, a slow pipe),
            // what is converted so far goes out; a file or a full pipe is
            // read in large pieces, so this costs nothing per line.
            if (in.rdbuf()->in_avail() <= 0) {
                flush();
            }
            if (failed_) {
                break;
            }
            TextFault fault = TextFault::None;
            if (!readLine(in, fault)) {
                break;
            }
            ++lineNumber_;
            fromInput_ = true;
            if (fault != TextFault::None) {
                refused_ = true;
                tellAbout(notTextMessage(request_.language, fault));
            } else {
                convert(line_);
            }
            if (failed_) {
                break;
            }
        }
        if (in.bad() && !failed_) {
            const int error = errno;
            tell(inputNotReadText(error != 0 ? std::strerror(error) : ""));
            failed_ = true;
        }
    }

    // Reads the next line, without its LF, into line_, a piece at a time;
    // returns false at the end of the input or when it cannot be read. Once
    // the bytes so far show that the line is no text, the rest of it is read
    // and dropped, line_ left empty and `fault` set: /dev/zero is one endless
    // such line, which must not be kept.
    bool readLine(std::istream& in, TextFault& fault) {
        line_.clear();
        std::size_t checked = 0;
        bool read = false;
        while (true) {
            // Stores up to piece_.size() - 1 bytes; only when it stopped there,
            // inside the line, is failbit alone set.
            in.getline(piece_.data(), static_cast<std::streamsize>(piece_.size()));
            const auto count = static_cast<std::size_t>(in.gcount());
            read = read || count > 0;
            const bool goesOn = in.fail() && !in.eof() && !in.bad();
            const bool ended = !in.fail() && !in.eof(); // by its LF, counted in count
            if (fault == TextFault::None) {
                line_.append(piece_.data(), ended ? count - 1 : count);
                if (goesOn) {
                    fault = settledFault(line_, checked);
                    if (fault != TextFault::None)
                        line_.clear();
                }
            }
            if (!goesOn) {
                break;
            }
            in.clear(in.rdstate() & ~std::ios::failbit);
        }
        return read && !in.bad();
    }

    // Returns false once the output has failed.
    bool convert(std::string_view bytes) {
        calculateTyped(request_.from, bytes, stamp(), result_);
        if (result_.outcome == TypedCalculation::Outcome::Converted &&
            bytes.find_first_of("0123456789") == std::string_view::npos) {
            refused_ = true;
            tellAbout(noDigitMessage(request_.language));
            return !failed_;
        }
        switch (result_.outcome) {
        case TypedCalculation::Outcome::Converted: {
            std::string_view line = result_.line;
            line.remove_suffix(2); // reportLine's CR LF
            put(line);
            put(lineEnd());
            if (result_.belowAbsoluteZero) {
                tellAbout(interfaceTexts(request_.language).warning);
            }
            break;
        }
        case TypedCalculation::Outcome::OutOfRange:
            refused_ = true;
            tellAbout(outOfRangeMessage(request_.language));
            break;
        case TypedCalculation::Outcome::NotText:
            refused_ = true;
            tellAbout(notTextMessage(request_.language, result_.fault));
            break;
        }
        return !failed_;
    }

    std::string_view lineEnd() const { return request_.crlf ? "\r\n" : "\n"; }

    // The stamp of the current second, made once per second as the window's
    // timer makes it.
    std::string_view stamp() {
        if (!request_.stamp) {
            return {};
        }
        const std::time_t now = std::time(nullptr);
        if (now != stampTime_ || stamp_.empty()) {
            stampTime_ = now;
            stamp_ = timeStamp(services_.clock(), services_.shortDatePattern);
        }
        return stamp_;
    }

    void put(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= outputChunk) {
            flush();
        }
    }

    void flush() {
        if (failed_ || buffer_.empty()) {
            return;
        }
        write(buffer_);
        buffer_.clear();
    }

    void write(std::string_view bytes) {
        if (std::string problem = writeOutput(services_.output, bytes); !problem.empty()) {
            failed_ = true;
            tell(std::move(problem));
        }
    }

    // "gradix: line 3: text" (or "value 3" for an argument). The lines before
    // it go out first, so that a terminal shows both in order.
    void tellAbout(const std::string& text) {
        flush();
        tell(fromInput_ ? columnMessage(ColumnPlace::Line, lineNumber_, text)
                        : columnMessage(ColumnPlace::Value, valueNumber_, text));
    }

    void tell(std::string message) {
        message += '\n';
        std::fwrite(message.data(), 1, message.size(), services_.errors);
        std::fflush(services_.errors);
    }

    const ColumnRequest& request_;
    const ColumnServices& services_;
    TypedCalculation result_;
    std::string buffer_;
    std::vector<char> piece_; // a piece of the input's line at hand
    std::string line_;        // that line
    std::string stamp_;
    std::time_t stampTime_ = 0;
    std::size_t valueNumber_ = 0; // of the arguments, "-" included
    std::size_t lineNumber_ = 0;  // of the input, through every "-"
    bool fromInput_ = true;       // the value at hand is a line of the input
    bool refused_ = false;
    bool failed_ = false;
};

} // namespace

int convertColumn(const ColumnRequest& request, const ColumnServices& services) {
    return Column(request, services).run();
}

std::string writeOutput(std::FILE* output, std::string_view bytes) {
    errno = 0;
    // An empty view may hold a null pointer, which fwrite must not get.
    const std::size_t written =
        bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), output);
    if (written == bytes.size() && std::fflush(output) == 0) {
        return {};
    }
    const int error = errno;
    return outputNotWrittenText(error != 0 ? std::strerror(error) : "");
}

} // namespace gradix
