// The item editor: its design and catalogue, the owned items it lists from
// the save image, adding and removing, the description and picture of a
// catalogue row, and what its save writes.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

#include "picture_control.h"
#include "controls.h"
#include "frm_item_edit.h"
#include "frm_main.h"
#include "save_builder.h"
#include "save_layout.h"
#include "shared_state.h"
#include "toolkit.h"
#include "window_testing.h"

using namespace Qt::StringLiterals;
using platform::MsgIcon;
using Places = frm_item_edit::ItemPlaces;
using uitest::child;
using uitest::click;
using uitest::designRow;
using uitest::list;
using uitest::picture;
using uitest::rowTexts;

namespace {

constexpr int kEmpty = 0xFF;
constexpr int kPlaces = layout::kOwnedItemCount;

// The slot the tests open; slot 0 is in use too, with other items, so a
// wrong slot base shows.
constexpr int kSlot = 3;

// The catalogue, row by row.
const QStringList kCatalogue = {
    // 0 to 9
    "단도", "숏 소드", "롱 소드", "레이피어", "에페", "에스톡", "숏 사브르", "시미타", "일본도",
    "커트러스",
    // 10 to 19
    "브로드 소드", "청룡언월도", "프람베르그", "바스터드 소드", "클레이모어", "사브르", "하드레더",
    "체인 메일", "하프 플레이트", "플레이트 메일",
    // 20 to 29
    "사분의", "육분의", "경위의", "회중시계", "망원경", "고양이", "백호반월도", "망원경", "공백",
    "사략허가서(P)",
    // 30 to 39
    "사략허가서(S)", "사략허가서(O)", "사략허가서(E)", "사략허가서(I)", "사략허가서(H)",
    "면세증(P)", "면세증(S)", "면세증(O)", "면세증(E)", "면세증(I)",
    // 40 to 49
    "면세증(H)", "쥐약", "성스런 향유", "라임 주스", "왕관", "성스런 향유", "속죄상", "면죄부", "공백",
    "공백",
    // 50 to 59
    "비단숄", "차이나드레스", "은제 머리장식", "백금 머리빗", "담비털 가운", "서클렛", "공작깃털 부채",
    "비단 리본", "벨벳 가운", "다이아몬드 왕관",
    // 60 to 69
    "진주팔찌", "루비 지팡이", "은 촛대", "비취 보석상자", "보관", "금 팔찌", "사파이어 반지",
    "공작석 상자", "백금 브로치", "루비 반지",
    // 70 to 79
    "106(국보급 보물)", "벤다데칸", "착세스", "요도촌정", "룬 블레이드", "성기사의 갑옷", "성기사의 검",
    "시바신의 마검", "에롤즈플레이트", "예비",
    // 80 to 89
    "가면의 지도", "제단의 지도", "조각상의 지도", "석판의 지도", "수정구슬의 지도",
    "불뿜는 항하리의 지도", "보검의 지도", "메달의 지도", "성자의 지팡이의 지도", "낡은 지도",
    // 90 to 99
    "순금 가면", "비취옥 제단", "고대신의 조각상", "흑요석의 석판", "암흑신의 수정구슬", "불뿜는 항아리",
    "파괴신의 보검", "황금 메달", "성자의 지팡이", "최후의 보물",
};

// The twenty owned bytes: `first` from place 0 on, the rest empty.
QByteArray owned(std::initializer_list<int> first) {
    QByteArray bytes(kPlaces, char(kEmpty));
    int i = 0;
    for (const int b : first) bytes[i++] = char(b);
    return bytes;
}

QByteArray allOwned() {
    QByteArray bytes;
    for (int i = 0; i < kPlaces; ++i) bytes.append(char(i * 3));
    return bytes;
}

// Each item's description names its record, so a wrong record shows.
QString itemDescription(int item) { return QStringLiteral("%1번 기록.").arg(item); }

QByteArray itemFile(const QMap<int, QString>& texts = {}) {
    fixtures::ItemBuilder b;
    for (int i = 0; i < layout::kItemCount; ++i) b.text(i, texts.value(i, itemDescription(i)));
    return b.build();
}

QByteArray saveImage(const QByteArray& bytes) {
    fixtures::SaveBuilder b;
    b.slot(0, QStringLiteral("1521년 1월")).slot(kSlot, QStringLiteral("1524년 6월"));
    b.raw(layout::owned_item.base, owned({1, 2, 3, 4, 5}));
    b.raw(layout::kSlotStride * kSlot + layout::owned_item.base, bytes);
    return b.build();
}

qint64 ownedPos(int place) { return layout::kSlotStride * kSlot + layout::owned_item.at(place); }

// The file's twenty owned bytes of the tested slot.
QByteArray ownedIn(const QByteArray& file) { return file.mid(ownedPos(0), kPlaces); }

// What List2 shows for a stored byte.
QString shownFor(int byte) {
    return byte < layout::kItemCount ? kCatalogue[byte] : QStringLiteral("목록에 없는 아이템 %1").arg(byte);
}

}  // namespace

class TestFrmItemEdit : public QObject {
    Q_OBJECT

    uitest::WindowCase case_;
    QPointer<frm_main> main_;

    const QList<uitest::MessageLog::Message>& messages() const { return case_.log().messages(); }
    uitest::GameFolder& folder() const { return case_.folder(); }

    // Writes the game with `bytes` owned in the tested slot and opens the slot.
    void open(const QByteArray& bytes, const QMap<int, QString>& texts = {}) {
        main_ = case_.openSlot(saveImage(bytes), kSlot, itemFile(texts));
        QVERIFY(main_);
    }

    // The table and List2 agree: the owned places in place order at rows 0,
    // 1, 2 and on, each showing its item and recording its row; an empty
    // place holds kEmptyPlace in both columns.
    static void checkAgree(const frm_item_edit& w, const QByteArray& expected_items) {
        const Places& places = w.item_places();
        QStringList expected_rows;
        for (int i = 0; i < kPlaces; ++i) {
            const int item = quint8(expected_items[i]);
            QCOMPARE(places[i][frm_item_edit::kItemNumber], item);
            if (item == kEmpty) {
                QCOMPARE(places[i][frm_item_edit::kListRow], kEmpty);
                continue;
            }
            QCOMPARE(places[i][frm_item_edit::kListRow], expected_rows.size());
            expected_rows << shownFor(item);
        }
        QCOMPARE(rowTexts(list(&w, "List2")), expected_rows);
    }

private slots:
    void initTestCase() { component::setLibraryDir(QStringLiteral(TIDEWRIGHT_PLUGIN_DIR)); }

    void init() { QVERIFY(case_.begin()); }
    void cleanup() { case_.end(); }

    // The window as designed: places and sizes in twips, texts, frames.
    void window_design_data() {
        uitest::addDesignColumns();
        designRow("ilr_item", 120, 120, 855, 855);
        designRow("fra_buttons", 1200, 0, 4095, 855);
        designRow("cmd_save", 120, 240, 1935, 495, QStringLiteral("아이템 정보 저장"));
        designRow("cmd_close", 2160, 240, 1815, 495, QStringLiteral("에디팅 종료"));
        designRow("fra_item_list", 120, 1080, 2535, 4095, QStringLiteral("아이템 List"));
        designRow("List1", 120, 240, 2295, 3660);
        designRow("fra_owned_list", 2760, 1080, 2535, 2415, QStringLiteral("소유 아이템 List"));
        designRow("List2", 120, 240, 2295, 2040);
        designRow("Command1", 2760, 3540, 1215, 375, QStringLiteral("+"));
        designRow("Command2", 4080, 3540, 1215, 375, QStringLiteral("-"));
        designRow("Label1", 2760, 3960, 2535, 1215);
    }
    void window_design() {
        QFETCH(QString, control);
        open(owned({}));
        frm_item_edit w(main_);
        uitest::checkEditorWindow(&w, QStringLiteral("Item Edit"), 5415, 5295);
        if (QTest::currentTestFailed()) return;
        uitest::checkDesignRow(&w);
        if (QTest::currentTestFailed()) return;
        const QWidget* c = w.findChild<QWidget*>(control);
        if (auto* l = qobject_cast<const QLabel*>(c)) {
            // Empty at opening (as designed); a single border on the white
            // of text boxes, plain text wrapped at word boundaries.
            QCOMPARE(l->frameShape(), QFrame::Box);
            QCOMPARE(l->frameShadow(), QFrame::Plain);
            QCOMPARE(l->lineWidth(), 1);
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QVERIFY(l->wordWrap());
            QVERIFY(l->autoFillBackground());
            QCOMPARE(l->palette().color(l->backgroundRole()), l->palette().color(QPalette::Base));
            QCOMPARE(l->alignment() & (Qt::AlignTop | Qt::AlignLeft), Qt::AlignTop | Qt::AlignLeft);
        }
        if (auto* host = qobject_cast<const component::ComponentHost*>(c)) {
            // The control is there and shows no picture at opening.
            QVERIFY(host->control());
            QVERIFY(uitest::isBlank(picture(host)));
        }
    }

    // The catalogue is List1's fixed content; its row is the item number.
    void catalogue() {
        QCOMPARE(kCatalogue.size(), layout::kItemCount);
        open(owned({}));
        frm_item_edit w(main_);
        QCOMPARE(rowTexts(list(&w, "List1")), kCatalogue);
        QVERIFY(!list(&w, "List1")->isSortingEnabled());
    }

    // The opening lists the stored places in place order; a save right after
    // it writes the twenty bytes as read and leaves the file as it was.
    void opening_lists_owned_and_save_keeps_file_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("03 FF 11, then seventeen FF") << owned({0x03, kEmpty, 0x11});
        QTest::newRow("nothing owned") << owned({});
        QTest::newRow("item 0 is an item") << owned({kEmpty, kEmpty, 0x00});
        QTest::newRow("twenty owned") << allOwned();
        QTest::newRow("rows with the same name") << owned({24, 27, 28, 48, 49, 42, 45});
        QTest::newRow("numbers 100 and 254") << owned({100, kEmpty, 0x04, 254, 99});
        QByteArray unknown(kPlaces, char(254));
        unknown[0] = char(100);
        QTest::newRow("twenty numbers past the catalogue") << unknown;
        QTest::newRow("last place only") << QByteArray(kPlaces - 1, char(kEmpty)) + char(0x63);
    }
    void opening_lists_owned_and_save_keeps_file() {
        QFETCH(QByteArray, bytes);
        open(bytes);
        const QByteArray before = folder().saveBytes();
        frm_item_edit w(main_);
        w.show();
        checkAgree(w, bytes);
        const platform::ListBox* owned_list = list(&w, "List2");
        QCOMPARE(owned_list->listIndex(), -1);
        // Every row reads whole, a stored number's text too.
        for (const QString& text : rowTexts(owned_list))
            QVERIFY2(owned_list->fontMetrics().horizontalAdvance(text) <=
                         owned_list->viewport()->width(),
                     qPrintable(text));

        click(&w, "cmd_save");
        uitest::checkSaveDone(case_.log());
        QVERIFY(folder().saveBytes() == before);
    }

    // Adding and removing, then saving: "+n" selects catalogue row n and
    // presses "+", "-r" selects owned row r and presses "-"; a bare "+" or
    // "-" presses the button with whatever is selected. After each step no
    // owned row is selected and the catalogue row stays; at the end the
    // table and List2 agree with the bytes the save writes, and the save
    // changes no other byte.
    void add_remove_and_save_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray two = owned({0x03, kEmpty, 0x11});
        QTest::newRow("remove 레이피어") << two << QStringList{"-0"} << owned({kEmpty, kEmpty, 0x11});
        QTest::newRow("remove 레이피어, then 체인 메일") << two << QStringList{"-0", "-0"} << owned({});
        QTest::newRow("remove 체인 메일") << two << QStringList{"-1"} << owned({0x03});
        QTest::newRow("단도 into the lowest empty place")
            << two << QStringList{"-0", "+0"} << owned({0x00, kEmpty, 0x11});
        QTest::newRow("added into the gap, not after the last")
            << two << QStringList{"+5"} << owned({0x03, 0x05, 0x11});
        QTest::newRow("two removed one after the other")
            << owned({1, 2, 3, 4, 5}) << QStringList{"-1", "-2"} << owned({1, kEmpty, 3, kEmpty, 5});
        QTest::newRow("the same item twice") << owned({}) << QStringList{"+7", "+7"} << owned({7, 7});
        QTest::newRow("row 27 is item 27, not 24") << owned({}) << QStringList{"+27"} << owned({0x1B});
        QTest::newRow("rows 28, 48, 49 each their own")
            << owned({}) << QStringList{"+49", "+28", "+48"} << owned({49, 28, 48});
        QTest::newRow("- frees 254 only")
            << owned({100, 254, 5}) << QStringList{"-1"} << owned({100, kEmpty, 5});
        QTest::newRow("- frees 100, 254 kept")
            << owned({100, 254, 5}) << QStringList{"-0", "+99"} << owned({99, 254, 5});
        QTest::newRow("nothing selected: neither button acts") << two << QStringList{"+", "-"} << two;
        QTest::newRow("a second - has no row")
            << two << QStringList{"-0", "-"} << owned({kEmpty, kEmpty, 0x11});
        QTest::newRow("+ keeps the catalogue row") << owned({}) << QStringList{"+9", "+"} << owned({9, 9});
        QByteArray freed = allOwned();
        freed[3] = char(50);
        QTest::newRow("twenty owned, one removed, one added") << allOwned() << QStringList{"-3", "+50"} << freed;
    }
    void add_remove_and_save() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, saved);
        open(bytes);
        const QByteArray before = folder().saveBytes();
        frm_item_edit w(main_);
        w.show();
        platform::ListBox* catalogue = list(&w, "List1");
        platform::ListBox* owned_list = list(&w, "List2");

        for (const QString& step : steps) {
            bool numbered = false;
            const int n = step.mid(1).toInt(&numbered);
            if (step.startsWith(u'+')) {
                if (numbered) QVERIFY(catalogue->setListIndex(n));
                const int selected = catalogue->listIndex();
                click(&w, "Command1");
                QCOMPARE(catalogue->listIndex(), selected);
            } else {
                if (numbered) QVERIFY(owned_list->setListIndex(n));
                click(&w, "Command2");
            }
            QCOMPARE(owned_list->listIndex(), -1);
        }
        checkAgree(w, saved);
        QVERIFY(messages().isEmpty());

        click(&w, "cmd_save");
        uitest::checkSaveDone(case_.log());
        const QByteArray after = folder().saveBytes();
        QCOMPARE(ownedIn(after), saved);
        uitest::checkChangedWithin(before, after, ownedPos(0), kPlaces);
    }

    // With twenty items owned "+" refuses with its message and changes
    // nothing; after one "-" it adds again.
    void twenty_owned_refuse_add() {
        open(allOwned());
        frm_item_edit w(main_);
        w.show();
        QVERIFY(list(&w, "List1")->setListIndex(5));
        click(&w, "Command1");
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].title, platform::appTitle());
        QCOMPARE(messages()[0].text, QStringLiteral("최대 소유 아이템 수를 초과할 수 없습니다."));
        QCOMPARE(messages()[0].icon, MsgIcon::None);
        checkAgree(w, allOwned());

        QVERIFY(list(&w, "List2")->setListIndex(19));
        click(&w, "Command2");
        click(&w, "Command1");
        QCOMPARE(messages().size(), 1);
        QByteArray expected = allOwned();
        expected[19] = char(5);
        checkAgree(w, expected);
        click(&w, "Command1");  // full again
        QCOMPARE(messages().size(), 2);
        checkAgree(w, expected);
    }

    // A catalogue row shows its own record of the item file, a line break
    // after every ".", as plain text.
    void description_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");  // drawn at the label's width
        QTest::newRow("ends in a full stop: an empty last line")
            << 3 << "찌르기에 좋은 검." << "찌르기에 좋은 검.\n" << 2;
        QTest::newRow("a blank after a stop begins the next line")
            << 24 << "멀리 본다. 밤에는 안 된다. 끝" << "멀리 본다.\n 밤에는 안 된다.\n 끝" << 3;
        QTest::newRow("no full stop") << 27 << "마침표 없음" << "마침표 없음" << 1;
        QTest::newRow("stops only") << 48 << "..." << ".\n.\n.\n" << 4;
        QTest::newRow("markup shows as it stands") << 49 << "<b>굵게</b> 쓴다." << "<b>굵게</b> 쓴다.\n" << 2;
        QTest::newRow("empty record: one empty line") << 99 << "" << "" << 1;
        QTest::newRow("wider than the label wraps at the blanks")
            << 0 << "가장 값싼 단검 하나 바다 사람들이 허리에 차고 다니는 작은 칼"
            << "가장 값싼 단검 하나 바다 사람들이 허리에 차고 다니는 작은 칼" << -1;
    }
    void description() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        open(owned({}), {{row, text}});
        frm_item_edit w(main_);
        w.show();
        QVERIFY(list(&w, "List1")->setListIndex(row));
        const QLabel* label = child<QLabel>(&w, "Label1");
        QCOMPARE(label->text(), shown);

        // The lines the label draws in its border, as it draws them.
        const int line = label->fontMetrics().lineSpacing();
        const int drawn = label->fontMetrics()
                              .boundingRect(label->contentsRect(),
                                            int(label->alignment()) | Qt::TextWordWrap, label->text())
                              .height();
        if (lines >= 0) {
            // A line is `line` high, give or take the font's leading.
            QCOMPARE(qRound(double(drawn) / line), lines);
        } else {
            // More than one line, and every line break at a blank.
            QVERIFY(drawn > line);
            QTextLayout layout(shown, label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(label->contentsRect().width());
                const int end = l.textStart() + l.textLength();
                if (end < shown.size()) QCOMPARE(shown[end - 1], u' ');
            }
            layout.endLayout();
        }
    }

    // The description stands at the designed line pitch, 12 pixels for the
    // window's 9 points, whatever font stands in: six short lines show
    // whole inside the label's border, and a line wider than the label
    // wraps at its blanks, losing no word.
    void description_lines_whole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");  // none: as the label's width gives
        QTest::newRow("six short lines")
            << "aaa. ccc. eee. mmm. nnn. ooo"
            << QStringList{"aaa.", " ccc.", " eee.", " mmm.", " nnn.", " ooo"};
        QTest::newRow("a long line")
            << "가장 값싼 단검 하나 바다 사람들이 허리에 차고 다니는 작은 칼" << QStringList();
    }
    void description_lines_whole() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        open(owned({}), {{5, text}});
        frm_item_edit w(main_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* label = child<platform::MultiLineLabel>(&w, "Label1");
        QVERIFY(label);
        const QRect inside = label->contentsRect();
        const QImage blank = label->grab().toImage();
        QVERIFY(list(&w, "List1")->setListIndex(5));
        const QStringList shown = label->lines();
        QVERIFY2(label->textHeight() <= inside.height(), qPrintable(shown.join(u'|')));
        if (!lines.isEmpty()) {
            QCOMPARE(shown, lines);
            // Six bands of ink, one designed line apart, none cut.
            const QList<QPair<int, int>> bands =
                uitest::differingBands(blank, label->grab().toImage(), inside);
            QCOMPARE(bands.size(), lines.size());
            const int band = uitest::inkSize(label->font(), u"aaa"_s).height();
            for (qsizetype i = 0; i < bands.size(); ++i) {
                QCOMPARE(bands[i].first - bands[0].first, int(i) * 12);
                QCOMPARE(bands[i].second - bands[i].first + 1, band);
            }
        } else {
            QVERIFY(shown.size() > 1);
            QCOMPARE(shown.join(u' '), text);
            for (const QString& line : shown)
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= inside.width(),
                         qPrintable(line));
        }
        uitest::checkTextsWhole(&w);
    }

    // A catalogue row is its item: its record and its picture, whatever its
    // name; the opening shows none.
    void row_shows_its_record_and_picture_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("0 단도") << 0;
        QTest::newRow("27 망원경, not 24") << 27;
        QTest::newRow("28 공백") << 28;
        QTest::newRow("49 공백") << 49;
        QTest::newRow("99") << 99;
    }
    void row_shows_its_record_and_picture() {
        QFETCH(int, row);
        open(owned({}));
        frm_item_edit w(main_);
        w.show();
        auto* host = child<component::ComponentHost>(&w, "ilr_item");
        QVERIFY(list(&w, "List1")->setListIndex(row));
        QCOMPARE(child<QLabel>(&w, "Label1")->text(), itemDescription(row) + u'\n');

        using pictarium::PictureSet;
        const QImage expected = uitest::referencePicture(PictureSet::Item, row);
        QVERIFY(!expected.isNull());
        // The comparison can tell.
        QVERIFY(expected != uitest::referencePicture(PictureSet::Item, row == 27 ? 24 : (row + 1) % 100));
        QCOMPARE(host->size(), expected.size());
        QCOMPARE(picture(host), expected);
    }

    // The write fails: the failure shows with its reason, never the
    // completion; the image holds the new bytes.
    void failed_write_shows_failure() {
        open(owned({0x03, kEmpty, 0x11}));
        frm_item_edit w(main_);
        w.show();
        QVERIFY(list(&w, "List2")->setListIndex(0));
        click(&w, "Command2");
        QVERIFY(QDir(folder().path()).removeRecursively());
        click(&w, "cmd_save");
        uitest::checkSaveFailed(case_.log());
        QVERIFY(messages()[0].text.size() > QStringLiteral("저장하지 못했습니다.\n").size());
        QCOMPARE(ownedIn(mod_public::state().save_bytes), owned({kEmpty, kEmpty, 0x11}));
        QVERIFY(w.isVisible());
    }

    // Through the real launcher: modal over the main data window; a row
    // clicked by mouse shows its description; what was saved shows at the
    // next opening, what was only added before closing does not.
    void launcher_opens_modal_and_reopening_reads_image() {
        open(owned({0x03, kEmpty, 0x11}));
        QCOMPARE(child<QPushButton>(main_, "cmd_item_edit")->text(), QStringLiteral("아이템정보 수정"));

        auto step = [this](const QByteArray& shown, int add, const char* leave) {
            const bool ran = uitest::throughLauncher(main_, "cmd_item_edit", [&](QWidget* modal) {
                auto* w = qobject_cast<frm_item_edit*>(modal);
                QVERIFY(w);
                checkAgree(*w, shown);
                platform::ListBox* catalogue = list(w, "List1");
                catalogue->scrollToItem(catalogue->item(add));
                QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {},
                                  catalogue->visualItemRect(catalogue->item(add)).center());
                QCOMPARE(catalogue->listIndex(), add);
                QCOMPARE(child<QLabel>(w, "Label1")->text(), itemDescription(add) + u'\n');
                click(w, "Command1");
                click(w, leave);
            });
            QVERIFY(ran);
        };
        step(owned({0x03, kEmpty, 0x11}), 40, "cmd_save");
        uitest::checkSaveDone(case_.log());
        step(owned({0x03, 40, 0x11}), 41, "cmd_close");
        step(owned({0x03, 40, 0x11}), 42, "cmd_close");
        QCOMPARE(ownedIn(folder().saveBytes()), owned({0x03, 40, 0x11}));
        QCOMPARE(messages().size(), 1);
        QVERIFY(main_->isVisible());
    }
};

QTEST_MAIN(TestFrmItemEdit)
#include "tst_frm_item_edit.moc"
