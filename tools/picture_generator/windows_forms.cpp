// SPDX-License-Identifier: MIT
#include "windows_forms.h"

#include <cstdint>

namespace gradix::pictures {

namespace {

// Every field of these formats is little-endian.
void put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}
void put32(QByteArray& out, std::int64_t value) {
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>((value >> 16) & 0xFFFF));
}

int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

bool hasAlpha(const QImage& argb) {
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return true;
    return false;
}

// BITMAPINFOHEADER; `rows` is twice the height in an icon (picture and mask).
void putInfoHeader(QByteArray& out, int width, int rows, int bitsPerPixel, int imageBytes) {
    put32(out, 40);
    put32(out, width);
    put32(out, rows); // positive: the bottom row comes first
    put16(out, 1);    // planes
    put16(out, bitsPerPixel);
    put32(out, 0); // BI_RGB
    put32(out, imageBytes);
    put32(out, 3780); // 96 dpi in pixels per metre
    put32(out, 3780);
    put32(out, 0); // colours used
    put32(out, 0); // important colours
}

// The pixels bottom row first, blue-green-red(-alpha), each row padded to four
// bytes.
void putPixels(QByteArray& out, const QImage& argb, int bitsPerPixel) {
    const int padding = rowBytes(argb.width(), bitsPerPixel) - argb.width() * bitsPerPixel / 8;
    for (int y = argb.height() - 1; y >= 0; --y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            out.append(static_cast<char>(qBlue(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qRed(p)));
            if (bitsPerPixel == 32)
                out.append(static_cast<char>(qAlpha(p)));
        }
        out.append(QByteArray(padding, '\0'));
    }
}

// The AND mask of an icon or cursor: 1 where the picture is transparent.
void putMask(QByteArray& out, const QImage& argb) {
    const int stride = rowBytes(argb.width(), 1);
    for (int y = argb.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
}

QByteArray maskedBitmap(const QImage& argb) {
    QByteArray out;
    const int imageBytes =
        rowBytes(argb.width(), 32) * argb.height() + rowBytes(argb.width(), 1) * argb.height();
    putInfoHeader(out, argb.width(), argb.height() * 2, 32, imageBytes);
    putPixels(out, argb, 32);
    putMask(out, argb);
    return out;
}

struct DirectoryEntry {
    int width;
    int height;
    int field1; // planes of an icon, hot spot x of a cursor
    int field2; // bits per pixel of an icon, hot spot y of a cursor
    QByteArray data;
};

// ICONDIR and its entries, then the entries' data in the same order.
QByteArray directoryFile(int type, const std::vector<DirectoryEntry>& entries) {
    QByteArray out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<int>(entries.size()));
    std::int64_t offset = 6 + 16 * static_cast<std::int64_t>(entries.size());
    for (const DirectoryEntry& e : entries) {
        out.append(static_cast<char>(e.width >= 256 ? 0 : e.width));
        out.append(static_cast<char>(e.height >= 256 ? 0 : e.height));
        out.append('\0'); // colours in a palette: none
        out.append('\0');
        put16(out, e.field1);
        put16(out, e.field2);
        put32(out, e.data.size());
        put32(out, offset);
        offset += e.data.size();
    }
    for (const DirectoryEntry& e : entries)
        out.append(e.data);
    return out;
}

} // namespace

QByteArray bitmapFile(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int bits = hasAlpha(argb) ? 32 : 24;
    const int imageBytes = rowBytes(argb.width(), bits) * argb.height();
    QByteArray out;
    out.append("BM");
    put32(out, 14 + 40 + imageBytes);
    put32(out, 0);
    put32(out, 14 + 40); // where the pixels start
    putInfoHeader(out, argb.width(), argb.height(), bits, imageBytes);
    putPixels(out, argb, bits);
    return out;
}

QByteArray iconFile(const std::vector<IconEntry>& entries) {
    std::vector<DirectoryEntry> directory;
    for (const IconEntry& e : entries) {
        const QImage argb = e.picture.convertToFormat(QImage::Format_ARGB32);
        directory.push_back(
            {argb.width(), argb.height(), 1, 32, e.png.isEmpty() ? maskedBitmap(argb) : e.png});
    }
    return directoryFile(1, directory);
}

QByteArray cursorFile(const QImage& picture, int hotSpotX, int hotSpotY) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    return directoryFile(2,
                         {{argb.width(), argb.height(), hotSpotX, hotSpotY, maskedBitmap(argb)}});
}

} // namespace gradix::pictures
