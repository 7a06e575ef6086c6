// SPDX-License-Identifier: MIT
// gradix-picture-generator OUTPUT_FOLDER
// gradix-picture-generator --windows PICTURES_FOLDER OUTPUT_FOLDER
//
// Draws every picture of the program and writes it into OUTPUT_FOLDER: the
// snowflake icon at the usual icon sizes and as SVG, the hand cursor, the three
// faces of the animation and the about window's portrait. The output depends on
// nothing but this code, so running it twice gives the same files.
//
// With --windows, reads those files from PICTURES_FOLDER and writes their
// Windows forms for gradix.exe's resources: gradix.ico (16, 32, 48 and 256
// pixels), hand.cur and the faces and the portrait as bitmaps. They come from
// the committed files rather than from the drawing code, whose smoothed edges
// differ by a shade between Qt versions: the Windows pictures are the same
// pixels the Qt program shows, and the same on every build machine.

#include "pictures.h"
#include "windows_forms.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

namespace {

using namespace gradix::pictures;

void complain(const QString& what) {
    std::fprintf(stderr, "gradix-picture-generator: %s\n", qUtf8Printable(what));
}

// Each file is written to a temporary name and renamed, so a failed run never
// leaves half a picture behind.
bool writeImage(const QDir& folder, const QString& name, const QImage& image, int quality = -1) {
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        complain(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    QImageWriter writer(&file, name.endsWith(QStringLiteral(".jpg")) ? "jpeg" : "png");
    writer.setQuality(quality);
    if (!writer.write(image) || !file.commit()) {
        complain(QStringLiteral("cannot write %1: %2").arg(file.fileName(), writer.errorString()));
        return false;
    }
    return true;
}

bool writeBytes(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        complain(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

bool writeText(const QDir& folder, const QString& name, const QString& text) {
    return writeBytes(folder, name, text.toUtf8());
}

bool readBytes(const QDir& folder, const QString& name, QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool readImage(const QDir& folder, const QString& name, QImage& image) {
    QByteArray bytes;
    if (!readBytes(folder, name, bytes))
        return false;
    if (!image.loadFromData(bytes)) {
        complain(QStringLiteral("%1 is no picture").arg(folder.filePath(name)));
        return false;
    }
    return true;
}

bool drawPictures(const QDir& folder) {
    bool ok = true;
    for (const int size : {16, 32})
        ok &= writeImage(folder, QStringLiteral("snowflake-%1.png").arg(size), snowflakeIcon(size));
    for (const int size : {48, 64, 128, 256})
        ok &=
            writeImage(folder, QStringLiteral("snowflake-%1.png").arg(size), snowflakeSmooth(size));
    ok &= writeText(folder, QStringLiteral("snowflake.svg"), snowflakeSvg());
    ok &= writeImage(folder, QStringLiteral("hand-cursor.png"), handCursor());
    ok &= writeImage(folder, QStringLiteral("face-calm.png"), face(Face::Calm));
    ok &= writeImage(folder, QStringLiteral("face-grimace.png"), face(Face::Grimace));
    ok &= writeImage(folder, QStringLiteral("face-snarl.png"), face(Face::Snarl));
    ok &= writeImage(folder, QStringLiteral("portrait.jpg"), portrait(), 90);
    return ok;
}

bool writeWindowsForms(const QDir& pictures, const QDir& folder) {
    std::vector<IconEntry> icon;
    for (const int size : {16, 32, 48}) {
        QImage image;
        if (!readImage(pictures, QStringLiteral("snowflake-%1.png").arg(size), image))
            return false;
        icon.push_back({image, {}});
    }
    IconEntry large;
    if (!readBytes(pictures, QStringLiteral("snowflake-256.png"), large.png) ||
        !large.picture.loadFromData(large.png))
        return false;
    icon.push_back(large);

    bool ok = writeBytes(folder, QStringLiteral("gradix.ico"), iconFile(icon));
    QImage image;
    ok &= readImage(pictures, QStringLiteral("hand-cursor.png"), image) &&
          writeBytes(folder, QStringLiteral("hand.cur"),
                     cursorFile(image, handHotSpotX, handHotSpotY));
    for (const char* name : {"face-calm", "face-grimace", "face-snarl"})
        ok &= readImage(pictures, QStringLiteral("%1.png").arg(QLatin1StringView(name)), image) &&
              writeBytes(folder, QStringLiteral("%1.bmp").arg(QLatin1StringView(name)),
                         bitmapFile(image));
    ok &= readImage(pictures, QStringLiteral("portrait.jpg"), image) &&
          writeBytes(folder, QStringLiteral("portrait.bmp"), bitmapFile(image));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing is shown: the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    const bool windows = args.size() == 4 && args.at(1) == QStringLiteral("--windows");
    if (args.size() != 2 && !windows) {
        std::fprintf(stderr, "usage: gradix-picture-generator OUTPUT_FOLDER\n"
                             "       gradix-picture-generator --windows PICTURES_FOLDER "
                             "OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(args.last());
    if (!folder.mkpath(QStringLiteral("."))) {
        complain(QStringLiteral("cannot create the folder %1").arg(args.last()));
        return 1;
    }
    const bool ok = windows ? writeWindowsForms(QDir(args.at(2)), folder) : drawPictures(folder);
    return ok ? 0 : 1;
}
