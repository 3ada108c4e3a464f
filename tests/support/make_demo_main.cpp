// tidewright_make_demo <folder> [--all-slots]: writes a demo game folder.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "demo_game.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The folder has to come first and the option second, so `--all-slots` on its own is taken as
    // a folder name. Wrong arguments end with exit code 2, a failed write with 1.
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args[1] != u"--all-slots")) {
        std::fprintf(stderr, "usage: tidewright_make_demo <folder> [--all-slots]\n");
        return 2;
    }
    const std::vector<int> slot_list =
        args.size() == 2 ? fixtures::All_Slots() : fixtures::Demo_Slots();
    QString error;
    if (!fixtures::Write_Demo_Folder(args[0], slot_list, &error)) {
        std::fprintf(stderr, "tidewright_make_demo: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
