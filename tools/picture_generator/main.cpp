// SPDX-License-Identifier: MIT
// gradix-picture-generator OUTPUT_FOLDER
//
// Draws every picture of the program and writes it into OUTPUT_FOLDER: the
// snowflake icon at the usual icon sizes and as SVG, the hand cursor, the three
// faces of the animation and the about window's portrait. The output depends on
// nothing but this code, so running it twice gives the same files.

#include "pictures.h"

#include <QDir>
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

bool writeText(const QDir& folder, const QString& name, const QString& text) {
    QSaveFile file(folder.filePath(name));
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        complain(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing is shown: the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: gradix-picture-generator OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        complain(QStringLiteral("cannot create the folder %1").arg(args.at(1)));
        return 1;
    }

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
    return ok ? 0 : 1;
}
