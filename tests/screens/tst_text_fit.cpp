// Every window in the fonts that stand in for 굴림 and 굴림체: each text a
// control shows is drawn whole, and each list box shows whole rows at the
// designed pitch, as many as its designed height holds.
#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "controls.h"
#include "demo_game.h"
#include "frm_char_edit.h"
#include "frm_item_edit.h"
#include "frm_main.h"
#include "frm_port_edit.h"
#include "frm_save_data_select.h"
#include "frm_ship_add.h"
#include "frm_ship_edit.h"
#include "picture_control.h"
#include "toolkit.h"
#include "window_testing.h"

namespace {

// The slot the tests open: the demo's slot 1, with a hero, a fleet and items.
constexpr int kSlot = 1;

// A 9-point line of the designed fonts.
constexpr int kPitch = 12;

}  // namespace

class TestTextFit : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;
    frm_main* main_ = nullptr;
    std::unique_ptr<QWidget> window_;

    // The window named `name`, shown, with the first row of each of its
    // lists selected, so that its labels show a row's values.
    QWidget* open(const QString& name) {
        if (name == u"main data") return main_;
        if (name == u"save select") {
            auto select = std::make_unique<frm_save_data_select>();
            select->Save_Data_Load(case_.folder().path());
            window_ = std::move(select);
        } else if (name == u"port") {
            window_ = std::make_unique<frm_port_edit>(main_);
        } else if (name == u"ship type") {
            window_ = std::make_unique<frm_ship_edit>(main_);
        } else if (name == u"fleet") {
            window_ = std::make_unique<frm_ship_add>(main_);
        } else if (name == u"crew") {
            window_ = std::make_unique<frm_char_edit>(main_);
        } else if (name == u"item") {
            window_ = std::make_unique<frm_item_edit>(main_);
        }
        if (!window_) return nullptr;
        window_->show();
        for (platform::ListBox* list : window_->findChildren<platform::ListBox*>())
            if (list->rowCount() > 0) list->setListIndex(0);
        return window_.get();
    }

private slots:
    void initTestCase() {
        component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR));
        // The application font of the program, for the controls that set none.
        QApplication::setFont(platform::applicationFont());
    }

    void init() {
        QVERIFY(case_.begin());
        main_ = case_.openSlot(fixtures::Demo_Save(fixtures::Demo_Slots()), kSlot,
                               fixtures::Demo_Items());
        QVERIFY(main_);
    }

    void cleanup() {
        window_.reset();
        case_.end();
    }

    void textsWhole_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"save select", "main data", "port", "ship type", "fleet", "crew", "item"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void textsWhole() {
        QFETCH(QString, window);
        QWidget* w = open(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        uitest::checkTextsWhole(w);
    }

    void listRows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rows");
        QTest::newRow("port list") << "port" << "lst_port" << 23;
        QTest::newRow("ship type list") << "ship type" << "lst_ship" << 24;
        QTest::newRow("fleet list") << "fleet" << "lst_ship" << 16;
        QTest::newRow("character list") << "crew" << "lst_char" << 22;
        QTest::newRow("member list") << "crew" << "lst_fleet_member" << 22;
        QTest::newRow("catalogue") << "item" << "List1" << 20;
        QTest::newRow("owned items") << "item" << "List2" << 11;
    }
    void listRows() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(int, rows);
        QWidget* w = open(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        platform::ListBox* l = uitest::list(w, list);
        QVERIFY(l);
        QCOMPARE(l->rowPitch(), kPitch);
        QCOMPARE(l->visibleRows(), rows);
        QCOMPARE(l->viewport()->height(), rows * kPitch);
        if (l->rowCount() == 0) return;
        QCOMPARE(l->visualItemRect(l->item(0)).height(), kPitch);
        l->scrollToBottom();
        const int last = l->rowCount() - 1;
        const int bottom = l->visualItemRect(l->item(last)).bottom();
        QCOMPARE(bottom, qMin(l->rowCount(), rows) * kPitch - 1);
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
