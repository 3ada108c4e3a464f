#include "toolkit.h"

#include <QDir>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QTranslator>
#include <limits>

namespace platform {

namespace {

constexpr int kInt16Min = std::numeric_limits<qint16>::min();
constexpr int kInt16Max = std::numeric_limits<qint16>::max();

constexpr bool fitsInt16(int v) { return v >= kInt16Min && v <= kInt16Max; }

MsgResponder& msgResponder() {
    static MsgResponder responder;
    return responder;
}

FolderResponder& folderResponder() {
    static FolderResponder responder;
    return responder;
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Families tried, in order, when the asked-for family is missing: those that
// come closest to 굴림 and draw a plain zero (the Korean coding fonts slash
// or dot theirs, so "4052" would read like "4Ø52"). LexiGulim is drawn in
// 굴림's style and its ink, Hangul and Latin descenders alike, stays within
// 굴림's 12-pixel line at 9 points; it stands in for the fixed-pitch 굴림체
// as well, as the windows' lines and rows are laid out at that pitch. Next
// for a family whose name ends in "체" (the fixed-pitch members) comes Noto
// Sans Mono CJK KR, whose Latin is half-width as 굴림체's is but whose
// brackets and descenders reach below a 12-pixel line. UnDotum has 굴림's
// full-width Hangul. Baekmuk Gulim is left out: at 9 points it draws without
// smoothing and some syllables run together ("서윤" reads like "서윰").
QStringList fallbackFamilies(const QString& family) {
    QStringList families = {QStringLiteral("LexiGulim"), QStringLiteral("UnDotum"),
                            QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"),
                            QStringLiteral("Malgun Gothic")};
    if (family.endsWith(QStringLiteral("체")))
        families.insert(1, QStringLiteral("Noto Sans Mono CJK KR"));
    return families;
}

}  // namespace

QString appTitle() { return QStringLiteral("Veltaro2 에디터"); }

// --- HScrollBar -------------------------------------------------------------

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // The windows' limits are set per bar; these are the bar's own defaults.
    setRange(0, kInt16Max);
    setSingleStep(1);
    setPageStep(1);
    // While the thumb is dragged the position stays where it was; the value
    // moves (and Change fires once) when the thumb is released.
    setTracking(false);
    // Tab and a click give it the focus (Qt's scroll bar takes none).
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &HScrollBar::Change);
}

bool HScrollBar::setLimits(int min, int max) {
    if (!fitsInt16(min) || !fitsInt16(max) || min > max) return false;
    setRange(min, max);
    return true;
}

void HScrollBar::setSteps(int small_step, int large_step) {
    setSingleStep(small_step);
    setPageStep(large_step);
}

bool HScrollBar::assign(int position) {
    if (!fitsInt16(position) || position < minimum() || position > maximum()) return false;
    setValue(position);  // valueChanged, and so Change, only when it moves
    return true;
}

QRect HScrollBar::thumbRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
}

void HScrollBar::keyPressEvent(QKeyEvent* event) {
    std::optional<SliderAction> action;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: break;
    }
    if (!action) {
        event->ignore();  // the window's keys, Tab among them
        return;
    }
    event->accept();
    // The same action a click on an arrow or the trough triggers, so a key
    // step moves the position and notifies exactly as that click does.
    if (!isSliderDown()) triggerAction(*action);
}

namespace {
constexpr int kFocusInset = 3;  // from the thumb's edge to its focus rectangle, in pixels
}

void HScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    const QRect focus = thumbRect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1,
                                             -kFocusInset - 1);
    if (!focus.isValid()) return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::ButtonText), 0);
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(focus);
}

// --- PushButton -------------------------------------------------------------

PushButton::PushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Holding the key clicks once.
        if (!event->isAutoRepeat()) click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// --- DropDownList -----------------------------------------------------------

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // A list starts with no entry selected. QComboBox selects its first entry
    // when entries arrive in an empty list, unless it has a placeholder; a
    // blank one keeps the selection empty and shows nothing.
    setPlaceholderText(QStringLiteral(" "));
    setCurrentIndex(-1);
    // activated fires on every choice of the user, the same entry included.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

bool DropDownList::setListIndex(int index) {
    if (index < -1 || index >= count()) return false;
    setCurrentIndex(index);
    if (index >= 0) emit Click();
    return true;
}

// --- ClickLabel -------------------------------------------------------------

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit Click();
}

// --- ValueLabel -------------------------------------------------------------

ValueLabel::ValueLabel(QWidget* parent) : QLabel(QStringLiteral("0"), parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// --- Message boxes ----------------------------------------------------------

void MsgBox(QWidget* parent, const QString& text, MsgIcon icon) {
    if (const MsgResponder& responder = msgResponder()) {
        responder(appTitle(), text, icon);
        return;
    }
    QMessageBox box(boxIcon(icon), appTitle(), text, QMessageBox::Ok, parent);
    box.setWindowIcon(appIcon());
    box.exec();
}

void SaveOutcome(QWidget* parent, bool ok, const QString& reason) {
    if (ok)
        MsgBox(parent, QStringLiteral("저장이 완료되었습니다."), MsgIcon::Information);
    else
        MsgBox(parent, QStringLiteral("저장하지 못했습니다.\n%1").arg(reason), MsgIcon::Error);
}

void setMsgResponder(MsgResponder responder) { msgResponder() = std::move(responder); }

// --- Folder browser ---------------------------------------------------------

namespace {

// Qt's file dialog, when it is destroyed, writes its history, last folder and
// layout into the user's Qt settings (QtProject.conf in the user's
// configuration folder), and no option turns that off. The editor keeps no
// state between runs, so this process's user settings are placed below
// "/dev/null", which is no folder: no settings file can be made there, and
// none is read.
void keepNoSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace

std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title) {
    if (const FolderResponder& responder = folderResponder()) return responder(title);
    keepNoSettings();
    // The browser starts at the desktop, as the shell's does; Qt's own dialog
    // behaves the same on every platform.
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QDir(start).exists()) start = QDir::homePath();
    const QString folder = QFileDialog::getExistingDirectory(
        owner, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

void setFolderResponder(FolderResponder responder) { folderResponder() = std::move(responder); }

// --- Placement --------------------------------------------------------------

void centreOnScreen(QWidget* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), w->size());
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

void placeEditor(QWidget* owner, QWidget* editor) {
    QScreen* screen = owner->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    // move() places the frame's top-left corner of a window.
    owner->move(avail.left(), owner->frameGeometry().top());
    const QRect frame = owner->frameGeometry();
    editor->move(frame.left() + frame.width(), frame.top());
}

// --- Fonts ------------------------------------------------------------------

QFont koreanFont(const QString& family, qreal points, bool bold) {
    QString chosen = family;
    if (!QFontDatabase::hasFamily(family)) {
        chosen.clear();
        for (const QString& candidate : fallbackFamilies(family)) {
            if (QFontDatabase::hasFamily(candidate)) {
                chosen = candidate;
                break;
            }
        }
        if (chosen.isEmpty()) {
            const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
            chosen = korean.isEmpty() ? family : korean.first();
        }
    }
    QFont font(chosen);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

// How far a font's ink reaches above its baseline: to the highest pixel row
// of Hangul, capitals, ascenders, digits and brackets that is at least a
// quarter covered. Accents over capitals are left out: they reach higher in
// every font, and would push every line down for letters the windows hardly
// ever show.
int inkAbove(const QFont& font) {
    const QString sample = QStringLiteral("가힣뷁각흙ABHQbdfhkl0123456789()");
    const QFontMetrics metrics(font);
    const int baseline = 2 * metrics.height();
    QImage image(metrics.horizontalAdvance(sample) + 8, 3 * metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(4, baseline, sample);
    }
    constexpr int kCovered = 64;
    for (int y = 0; y < baseline; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= kCovered) return baseline - y;
    }
    return metrics.ascent();
}

}  // namespace

DesignedLine designedLine(const QFont& font) {
    // Measured once for each font.
    static QHash<QString, DesignedLine> known;
    const QString key = font.key();
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    const int height = font.pointSizeF() > 0 ? qMax(1, qRound(font.pointSizeF() * 4 / 3))
                                             : qMax(1, font.pixelSize());
    const DesignedLine line{height, qBound(1, inkAbove(font), height)};
    known.insert(key, line);
    return line;
}

// --- The application ---------------------------------------------------------

namespace {
constexpr char kApplicationFont[] = "굴림";
constexpr qreal kApplicationPoints = 9;
}  // namespace

QFont applicationFont() {
    return koreanFont(QString::fromUtf8(kApplicationFont), kApplicationPoints);
}

bool setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Tidewright"));
    QApplication::setWindowIcon(appIcon());
    QApplication::setFont(applicationFont());
    return useKoreanQtTexts();
}

// --- Qt's own texts ---------------------------------------------------------

bool useKoreanQtTexts() {
    // Qt's translation of its base module holds the texts of its standard
    // buttons and dialogs; it is found where this Qt keeps its translations.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace platform
