// A process that saves, for the write-fault tests (which run it under the
// fault injector, as another user, or kill it in the middle of a save):
//   tidewright_save_helper once <save path> <image file>
//       one whole-file write of the image; prints the failure, answers 0 or 1
//   tidewright_save_helper loop <save path> <image file A> <image file B>
//       saves A, B, A, ... until killed; prints one line after each save
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>

#include "save_data_load.h"

namespace {

QByteArray Read(const char* path) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return f.readAll();
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "once" && argc == 4) {
        const auto r = mod_public::Whole_File_Write(QString::fromLocal8Bit(argv[2]), Read(argv[3]));
        std::printf("%s\n", r.ok ? "ok" : r.error.toUtf8().constData());
        return r.ok ? 0 : 1;
    }
    if (mode == "loop" && argc == 5) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        const QByteArray images[2] = {Read(argv[3]), Read(argv[4])};
        for (unsigned long i = 0;; ++i) {
            const auto r = mod_public::Whole_File_Write(path, images[i % 2]);
            if (!r.ok) {
                std::printf("%s\n", r.error.toUtf8().constData());
                return 1;
            }
            std::printf("saved %lu\n", i);
            std::fflush(stdout);
        }
    }
    std::fprintf(stderr, "usage: %s once PATH IMAGE | loop PATH IMAGE_A IMAGE_B\n", argv[0]);
    return 2;
}
