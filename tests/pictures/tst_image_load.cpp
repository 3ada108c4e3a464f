// Image_Load through the component layer, by class name and member id, as
// the editor's windows call it: what the control shows, the size it takes
// in twips, and what it answers.
#include <QTest>

#include "host_fixture.h"
#include "image_loader_interface.h"

using fixture::HostedControl;

// Drives Image_Load from outside through hosted controls: most tests take a fresh one from make(),
// load one or more pictures by set and number, then compare the host's size, its place and the
// pixels it renders with the embedded picture or the bare background. Two tests go below the C++
// wrapper, through dispatch and through the function table, to see the raw answer values. Qt Test
// runs initTestCase first and calls a test that has a matching _data function once for each row.
class TestImageLoad : public QObject {
    Q_OBJECT

private:
    // A QVERIFY failure returns without a value, so it cannot be used in a function that returns a
    // control. A failure is logged here instead and the holder comes back with a null host, which
    // callers must check before using it.
    HostedControl make() {
        QString error;
        HostedControl hc = fixture::makeHostedControl(&error);
        if (!hc.host) qWarning("%s", qPrintable(error));
        return hc;
    }

private slots:
    // Runs before the first test, also when a single test is picked on the command line, so the
    // class and the library directory are set in every run.
    void initTestCase() {
        pictarium::registerPictureClass();
        component::setLibraryDir(QStringLiteral(PICTARIUM_LIBRARY_DIR));
    }

    void newControlIsEmptyAtHostSize() {
        HostedControl hc = make();
        QVERIFY(hc.host);
        QCOMPARE(hc.host->widthTwips(), fixture::kHostWidthTwips);
        QCOMPARE(hc.host->heightTwips(), fixture::kHostHeightTwips);
        // The control's geometry is relative to its host, so filling the host means starting at 0,
        // 0 whatever the host's own place in the window.
        QCOMPARE(hc.host->control()->geometry(), QRect(QPoint(0, 0), fixture::kHostSize));
        QVERIFY(fixture::showsOnlyBackground(hc.host));
    }

    void showsPicture_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        // Sizes are in twips at 15 to the pixel: 2040 by 1560 is 136 by 104 pixels. Most rows take
        // the first and last number of a set, where an off-by-one would show.
        QTest::newRow("first ship type") << 0 << 0 << 2040 << 1560;
        QTest::newRow("last ship type") << 0 << 24 << 2040 << 1560;
        QTest::newRow("first portrait") << 1 << 0 << 1080 << 1320;
        // Portraits 8 and 25 are 71 pixels wide, not 72, so 71 × 15 = 1065 twips. They catch a
        // control that takes one fixed size per set.
        QTest::newRow("narrow portrait 8") << 1 << 8 << 1065 << 1320;
        QTest::newRow("narrow portrait 25") << 1 << 25 << 1065 << 1320;
        QTest::newRow("last portrait") << 1 << 119 << 1080 << 1320;
        QTest::newRow("first item") << 2 << 0 << 840 << 840;
        QTest::newRow("last item") << 2 << 99 << 840 << 840;
        QTest::newRow("first figurehead") << 3 << 0 << 840 << 840;
        QTest::newRow("last figurehead") << 3 << 10 << 840 << 840;
    }
    void showsPicture() {
        QFETCH(int, set);
        QFETCH(int, number);
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        HostedControl hc = make();
        QVERIFY(hc.host);
        QString error;
        QVERIFY2(pictarium::Image_Load(hc.host, set, number, &error), qPrintable(error));
        QCOMPARE(hc.host->widthTwips(), widthTwips);
        QCOMPARE(hc.host->heightTwips(), heightTwips);
        // A load may change the size only; the top left corner stays where the window put it.
        QCOMPARE(hc.host->pos(), fixture::kHostPlace);
        QCOMPARE(hc.host->control()->geometry(), QRect(QPoint(0, 0), hc.host->size()));
        // Exactly that picture fills the control: nothing else shows.
        QCOMPARE(fixture::rendered(hc.host), fixture::embedded(set, number));
    }

    // A picture number the set lacks: false, empty, size as before.
    void missingPicture_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("shipFirst");
        // Each set is tried one past its last number, which equals its count, and below zero.
        // -32768 and 32767 are the ends of the 16-bit range the function table takes.
        const struct { const char* name; int set; int number; } cases[] = {
            {"ship 25", 0, 25}, {"portrait 120", 1, 120}, {"item 100", 2, 100},
            {"figurehead 11", 3, 11}, {"ship -1", 0, -1}, {"portrait -1", 1, -1},
            {"item -32768", 2, -32768}, {"figurehead 32767", 3, 32767},
        };
        for (const auto& c : cases) {
            QTest::addRow("%s, new control", c.name) << c.set << c.number << false;
            QTest::addRow("%s, after a ship", c.name) << c.set << c.number << true;
        }
    }
    void missingPicture() {
        QFETCH(int, set);
        QFETCH(int, number);
        QFETCH(bool, shipFirst);
        HostedControl hc = make();
        QVERIFY(hc.host);
        // With a ship already showing, the test proves that a missing number clears the old
        // picture and yet leaves the size that picture gave.
        if (shipFirst) QVERIFY(pictarium::Image_Load(hc.host, 0, 3));
        const QSize before = hc.host->size();
        QString error;
        QCOMPARE(pictarium::Image_Load(hc.host, set, number, &error), false);
        QVERIFY2(error.isEmpty(), qPrintable(error));  // an answer, not a failed call
        QCOMPARE(hc.host->size(), before);
        // Equality with the earlier size would also hold if the ship had never resized the host,
        // so its real size is checked too.
        if (shipFirst) {
            QCOMPARE(hc.host->widthTwips(), 2040);
            QCOMPARE(hc.host->heightTwips(), 1560);
        }
        QCOMPARE(hc.host->pos(), fixture::kHostPlace);
        QVERIFY(fixture::showsOnlyBackground(hc.host));
    }

    // A set number outside 0 to 3: true, empty, size as before.
    void unknownSet_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("shipFirst");
        // 4 is the first number past the last set, -1 lies just below the first, and 32767 is the
        // largest 16-bit value.
        for (int set : {4, -1, 32767}) {
            QTest::addRow("set %d, new control", set) << set << false;
            QTest::addRow("set %d, after a ship", set) << set << true;
        }
    }
    void unknownSet() {
        QFETCH(int, set);
        QFETCH(bool, shipFirst);
        HostedControl hc = make();
        QVERIFY(hc.host);
        if (shipFirst) QVERIFY(pictarium::Image_Load(hc.host, 0, 3));
        const QSize before = hc.host->size();
        // Picture 0 exists in each of the sets 0 to 3, so only the set number is out of range
        // here. The answer is the reverse of the one for a missing picture, though the control
        // ends up empty both times.
        QCOMPARE(pictarium::Image_Load(hc.host, set, 0), true);
        QCOMPARE(hc.host->size(), before);
        QVERIFY(fixture::showsOnlyBackground(hc.host));
    }

    // Goes from a large picture to a smaller one in another set: the host must shrink from 136 by
    // 104 to 56 by 56 pixels, with nothing of the ship left.
    void figureheadAfterShipShowsOnlyFigurehead() {
        HostedControl hc = make();
        QVERIFY(hc.host);
        QVERIFY(pictarium::Image_Load(hc.host, 0, 5));
        QVERIFY(pictarium::Image_Load(hc.host, 3, 7));
        QCOMPARE(hc.host->widthTwips(), 840);
        QCOMPARE(hc.host->heightTwips(), 840);
        QCOMPARE(hc.host->pos(), fixture::kHostPlace);
        QCOMPARE(fixture::rendered(hc.host), fixture::embedded(3, 7));
    }

    // The dispatch side answers the component Boolean itself: -1 and 0.
    void answersComponentBoolean() {
        HostedControl hc = make();
        QVERIFY(hc.host);
        QVariant result;
        // Portrait 119 is the last of its set and 120 the first missing one, so the two calls give
        // both answers.
        QVERIFY(hc.host->invoke(pictarium::kImageLoadDispId, {1, 119}, &result));
        QCOMPARE(result, QVariant::fromValue(component::VariantBool(-1)));
        QVERIFY(hc.host->invoke(pictarium::kImageLoadDispId, {1, 120}, &result));
        QCOMPARE(result, QVariant::fromValue(component::VariantBool(0)));
    }

    void callerVariablesKeepValues() {
        HostedControl hc = make();
        QVERIFY(hc.host);
        qint32 cs_flag = 1;
        qint32 index = 119;
        QVERIFY(pictarium::Image_Load(hc.host, cs_flag, index));
        QCOMPARE(cs_flag, 1);
        QCOMPARE(index, 119);

        // Both parameters are declared by reference; the control writes
        // neither, also when it is called through its function table.
        auto* direct = qobject_cast<prj_vtx_img::ImageLoaderFunctions*>(hc.host->control());
        // qobject_cast gives null if the control does not offer this interface, so this check must
        // come before the calls through the pointer.
        QVERIFY(direct);
        // The function table is known to Qt by the default interface's id.
        QCOMPARE(QUuid::fromString(QLatin1String(
                     qobject_interface_iid<prj_vtx_img::ImageLoaderFunctions*>())),
                 pictarium::kInterfaceId);
        // Number 120 is missing from sets 0 and 1, which answer false, while 4 is no set at all
        // and answers true.
        for (qint16 set : {0, 1, 4}) {
            qint16 flag = set;
            qint16 number = 120;
            // Starts as neither component Boolean, so the comparison passes only if the control
            // really writes its answer.
            component::VariantBool answer = 1;
            // The status tells whether the call worked, not whether a picture was found: it is OK
            // for the false answers too.
            QCOMPARE(direct->Image_Load(&flag, &number, &answer), component::kStatusOk);
            QCOMPARE(answer, set == 4 ? component::kVariantTrue : component::kVariantFalse);
            QCOMPARE(flag, set);
            QCOMPARE(number, qint16(120));
        }
    }

    // The host follows the size the control takes; the window's layout
    // resizing the host resizes the control.
    void hostAndControlKeepOneSize() {
        HostedControl hc = make();
        QVERIFY(hc.host);
        QVERIFY(pictarium::Image_Load(hc.host, 2, 4));
        QCOMPARE(hc.host->control()->size(), QSize(56, 56));
        QCOMPARE(hc.host->size(), QSize(56, 56));
        // A size no picture has. It must reach the control, and the next load must override it in
        // both directions: 90 down to 71 wide, 70 up to 88 high.
        hc.host->resize(90, 70);
        QCOMPARE(hc.host->control()->size(), QSize(90, 70));
        QVERIFY(pictarium::Image_Load(hc.host, 1, 8));
        QCOMPARE(hc.host->size(), QSize(71, 88));
        QCOMPARE(hc.host->pos(), fixture::kHostPlace);
    }

    // Windows load pictures while they are being built, before they show.
    void followsBeforeWindowShows() {
        QWidget window;
        // The window owns the host as its child and deletes it at the end of the test.
        auto* host = new component::ComponentHost(&window);
        host->setGeometry(QRect(fixture::kHostPlace, fixture::kHostSize));
        QVERIFY(host->createControl(QString::fromLatin1(pictarium::kClassName)));
        QVERIFY(pictarium::Image_Load(host, 0, 3));
        QCOMPARE(host->widthTwips(), 2040);
        QCOMPARE(host->heightTwips(), 1560);
        // Showing the window must not undo the size taken while it was hidden; the geometry is
        // compared again in pixels, 2040 / 15 = 136 and 1560 / 15 = 104.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(host->geometry(), QRect(fixture::kHostPlace, QSize(136, 104)));
        QCOMPARE(fixture::rendered(host), fixture::embedded(0, 3));
    }

    void controlsAreIndependent() {
        HostedControl a = make();
        HostedControl b = make();
        QVERIFY(a.host && b.host);
        QVERIFY(pictarium::Image_Load(a.host, 0, 1));
        QVERIFY(pictarium::Image_Load(b.host, 1, 2));
        // Checked only after both loads, so a picture shared between the controls would show up as
        // b's portrait in a.
        QCOMPARE(fixture::rendered(a.host), fixture::embedded(0, 1));
        QCOMPARE(fixture::rendered(b.host), fixture::embedded(1, 2));
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// moc's output, needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestImageLoad)
#include "tst_image_load.moc"
