// The component layer: finding the library by its metadata, the clear
// errors for a missing or wrong library, and the dispatch side's argument
// conversion.
#include <QTemporaryDir>
#include <QTest>

#include "host_fixture.h"

namespace {

// The two literals join at compile time, so PICTARIUM_VARIANTS_DIR must expand to a string
// literal.
QString variantDir(const char* name) {
    return QStringLiteral(PICTARIUM_VARIANTS_DIR "/") + QLatin1String(name);
}

}  // namespace

// The library folder is one setting shared by all tests here. A test may leave it pointing at a
// variant, because init() resets it before the next test function or data row.
class TestComponentLayer : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, for the tests that name the class without
    // makeHostedControl(). That helper registers the class again each time, so registration has to
    // bear repeats.
    void initTestCase() { pictarium::registerPictureClass(); }
    void init() { component::setLibraryDir(QStringLiteral(PICTARIUM_LIBRARY_DIR)); }

    void findsLibraryBesideTheExecutable() {
        // The empty string overrides the folder init() has just set, so the lookup has to work
        // without a configured one.
        component::setLibraryDir(QString());
        QString error;
        QVERIFY2(component::checkClass(QString::fromLatin1(pictarium::kClassName), &error),
                 qPrintable(error));
    }

    // Every wrong library is refused before anything is created, with an
    // error naming the library and what was expected.
    void wrongLibrary_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("what");
        // An empty dir is a marker: wrongLibrary() puts a fresh temporary folder in its place, one
        // that exists but holds no library.
        QTest::newRow("missing") << QString() << QStringLiteral("was not found in");
        QTest::newRow("other version") << variantDir("wrong_version")
                                       << QStringLiteral("has version 1.0, version 2.0 expected");
        QTest::newRow("without the class")
            << variantDir("no_class") << QStringLiteral("has no class prj_vtx_img.image_loader");
        QTest::newRow("other interface")
            << variantDir("wrong_interface")
            << QStringLiteral("default interface is _image_loader "
                              "{0c57c336-ff9e-4ee8-83b7-451035736f2b}");
    }
    void wrongLibrary() {
        QFETCH(QString, dir);
        QFETCH(QString, what);
        QTemporaryDir empty;
        component::setLibraryDir(dir.isEmpty() ? empty.path() : dir);
        const QString className = QString::fromLatin1(pictarium::kClassName);

        QString checkError;
        QVERIFY(!component::checkClass(className, &checkError));
        QVERIFY2(checkError.contains(what), qPrintable(checkError));
        // Whatever is wrong, the error must also carry these two parts, the quoted library name
        // and the expected type library and class.
        QVERIFY2(checkError.contains(QLatin1String("\"pictarium\"")), qPrintable(checkError));
        QVERIFY2(checkError.contains(QLatin1String("type library prj_vtx_img version 2.0 serving "
                                                   "class prj_vtx_img.image_loader")),
                 qPrintable(checkError));

        // The window is declared before its child host so that the host is destroyed first and
        // leaves its parent. In the other order the window would delete an object that lives on
        // the stack.
        QWidget window;
        component::ComponentHost host(&window);
        QString createError;
        QVERIFY(!host.createControl(className, &createError));
        // Creation must fail with the very text of the metadata check, so both paths report a
        // wrong library alike.
        QCOMPARE(createError, checkError);
        QVERIFY(!host.control());
        QString callError;
        // A host left without a control must refuse the call with a reason, not fail silently.
        QVERIFY(!pictarium::Image_Load(&host, 1, 0, &callError));
        QVERIFY(!callError.isEmpty());
    }

    void libraryThatCreatesNothing() {
        component::setLibraryDir(variantDir("refusing"));
        const QString className = QString::fromLatin1(pictarium::kClassName);
        // The metadata of this variant passes, so the failure below comes from the creation step.
        QVERIFY(component::checkClass(className, nullptr));
        component::ComponentHost host;
        QString error;
        QVERIFY(!host.createControl(className, &error));
        QVERIFY2(error.contains(QLatin1String("\"pictarium\"")) &&
                     error.contains(QLatin1String("did not create prj_vtx_img.image_loader")),
                 qPrintable(error));
        QVERIFY(!host.control());
    }

    // Right metadata, but the library does not load: checking its metadata
    // passes, loading it (as the editor does at start-up) fails clearly.
    void libraryThatDoesNotLoad() {
        component::setLibraryDir(variantDir("unloadable"));
        const QString className = QString::fromLatin1(pictarium::kClassName);
        QVERIFY(component::checkClass(className, nullptr));
        QString error;
        QVERIFY(!component::loadClass(className, &error));
        QVERIFY2(error.contains(QLatin1String("\"pictarium\"")) &&
                     error.contains(QLatin1String("could not be loaded")),
                 qPrintable(error));
        // The failed load must not stick: the same class loads in the same process once the folder
        // is right.
        component::setLibraryDir(QStringLiteral(PICTARIUM_LIBRARY_DIR));
        QVERIFY2(component::loadClass(className, &error), qPrintable(error));
    }

    // init() has set the good library folder, so the refusal comes from the class name alone.
    void unknownClass() {
        QString error;
        QVERIFY(!component::checkClass(QStringLiteral("prj_vtx_img.other"), &error));
        QVERIFY2(error.contains(QLatin1String("prj_vtx_img.other")), qPrintable(error));
        component::ComponentHost host;
        QVERIFY(!host.createControl(QStringLiteral("prj_vtx_img.other"), &error));
    }

    // A number that does not fit the declared 16-bit parameter fails the
    // call before the control runs: the control keeps what it showed.
    void argumentOutsideInt16_data() {
        QTest::addColumn<int>("cs_flag");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("param");
        // The Index rows lie one past each end of -32768..32767. Cutting to 16 bits would hide the
        // error: 32768 would become -32768, and -65536 would become a plausible 0.
        QTest::newRow("Index 32768") << 1 << 32768 << QStringLiteral("argument 2 (Index)");
        QTest::newRow("Index -32769") << 1 << -32769 << QStringLiteral("argument 2 (Index)");
        QTest::newRow("cs_flag 40000") << 40000 << 0 << QStringLiteral("argument 1 (cs_flag)");
        QTest::newRow("cs_flag -65536") << -65536 << 0 << QStringLiteral("argument 1 (cs_flag)");
    }
    void argumentOutsideInt16() {
        QFETCH(int, cs_flag);
        QFETCH(int, index);
        QFETCH(QString, param);
        QString error;
        fixture::HostedControl hc = fixture::makeHostedControl(&error);
        QVERIFY2(hc.host, qPrintable(error));
        // Gives the control a picture first, so that there is something for the refused call to
        // leave alone.
        QVERIFY(pictarium::Image_Load(hc.host, 3, 2));
        QVERIFY(!pictarium::Image_Load(hc.host, cs_flag, index, &error));
        QVERIFY2(error.contains(param) && error.contains(QLatin1String("16-bit signed integer")),
                 qPrintable(error));
        // The fixture's host starts 1500 twips wide for 100 pixels, or 15 twips a pixel. 840 twips
        // are therefore 56 pixels, the width left by the first load.
        QCOMPARE(hc.host->widthTwips(), 840);
        QCOMPARE(fixture::rendered(hc.host), fixture::embedded(3, 2));
    }

    void badDispatchCalls() {
        QString error;
        fixture::HostedControl hc = fixture::makeHostedControl(&error);
        QVERIFY2(hc.host, qPrintable(error));
        QVariant result;
        // Each refused call has a single fault, so its error can be told apart: here the id, then
        // the argument count, then a text that is no number.
        QVERIFY(!hc.host->invoke(0x60030001, {1, 0}, &result, &error));
        QVERIFY2(error.contains(QLatin1String("no member with id 0x60030001")), qPrintable(error));
        QVERIFY(!hc.host->invoke(pictarium::kImageLoadDispId, {1}, &result, &error));
        QVERIFY2(error.contains(QLatin1String("takes 2 arguments, 1 given")), qPrintable(error));
        QVERIFY(!hc.host->invoke(pictarium::kImageLoadDispId, {1, QStringLiteral("x")}, &result,
                                 &error));
        QVERIFY2(error.contains(QLatin1String("argument 2 (Index)")), qPrintable(error));
        // A host takes one control; a second creation is refused.
        QVERIFY(!hc.host->createControl(QString::fromLatin1(pictarium::kClassName), &error));
        // After all the refusals the first control must still answer a correct call.
        QVERIFY(hc.host->invoke(pictarium::kImageLoadDispId, {1, 0}, &result, &error));
    }
};

// The tests create and show widgets, which need the application object this macro sets up; a
// guiless main would not do.
QTEST_MAIN(TestComponentLayer)
#include "tst_component_layer.moc"
