// Memory of picture controls: creates N controls (given on the command
// line, default 1; 0 measures the window alone) in one window through the
// component layer, each showing a picture of its own, and prints the
// process's resident and peak memory before and after, with the size of the
// decoded pictures shown and of all 256. A picture is decoded when it is
// first shown and kept, one copy per process, so a control costs about the
// one picture it shows. pictarium_bench_first_control runs this program
// whole, with one control and with none.
#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

#include "picture_control.h"

namespace {

// VmRSS and VmHWM of this process, in kB.
struct Memory {
    long rss = -1;
    long peak = -1;
};

Memory memoryNow() {
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return m;
    QTextStream in(&status);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() < 2) continue;
        if (parts[0] == QLatin1String("VmRSS:")) m.rss = parts[1].toLong();
        if (parts[0] == QLatin1String("VmHWM:")) m.peak = parts[1].toLong();
    }
    return m;
}

// Decoded size of a picture: 24-bit rows padded to 4 bytes.
long decodedBytes(int set, int number) {
    const QSize size = prj_vtx_img::pictureSize(set, number);
    return long((size.width() * 3 + 3) / 4 * 4) * size.height();
}

long allPicturesKb() {
    long bytes = 0;
    for (int set = 0; set < prj_vtx_img::kSetCount; ++set)
        for (int n = 0; n < prj_vtx_img::kPictureSets[set].count; ++n) bytes += decodedBytes(set, n);
    return bytes / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    if (count < 0) {
        std::fprintf(stderr, "usage: pictarium_bench_memory [number of controls]\n");
        return 2;
    }

    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    QApplication::processEvents();
    // The library is checked (not loaded) before the baseline.
    QString error;
    pictarium::registerPictureClass();
    if (!component::checkClass(QString::fromLatin1(pictarium::kClassName), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const Memory before = memoryNow();

    std::vector<component::ComponentHost*> hosts;
    long shownBytes = 0;
    for (int i = 0; i < count; ++i) {
        auto* host = new component::ComponentHost(window.get());
        host->setGeometry(10 + (i % 4) * 150, 10 + (i / 4) * 120, 100, 100);
        if (!host->createControl(QString::fromLatin1(pictarium::kClassName), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        host->show();
        const int set = i % prj_vtx_img::kSetCount;
        const int number = i % prj_vtx_img::kPictureSets[set].count;
        pictarium::Image_Load(host, set, number);
        shownBytes += decodedBytes(set, number);
        hosts.push_back(host);
    }
    QApplication::processEvents();
    const Memory after = memoryNow();

    std::printf("controls %d: VmRSS %ld -> %ld kB (+%ld), VmHWM %ld -> %ld kB (+%ld); "
                "decoded pictures shown %ld kB (all 256: %ld kB)\n",
                count, before.rss, after.rss, after.rss - before.rss, before.peak, after.peak,
                after.peak - before.peak, shownBytes / 1024, allPicturesKb());
    return 0;
}
