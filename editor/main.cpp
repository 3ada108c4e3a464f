// Tidewright: the save editor of Veltaro2. Start-up checks what the editor
// cannot work without (the picture library and the Korean code page), then
// shows the splash, which opens the save-select window.
#include <QApplication>
#include <QString>

#include "cp949.h"
#include "frm_intro.h"
#include "picture_control.h"
#include "toolkit.h"

namespace {

bool Start_Check() {
    QString error;
    if (!pictarium::loadPictureClass(&error)) {
        platform::MsgBox(nullptr,
                         QStringLiteral("그림 컨트롤 라이브러리를 쓸 수 없어 에디터를 시작할 수 "
                                        "없습니다.\n\n%1")
                             .arg(error),
                         platform::MsgIcon::Error);
        return false;
    }
    if (!cp949::available()) {
        platform::MsgBox(nullptr,
                         QStringLiteral("이 시스템에서는 한국어 코드 페이지 949(CP949) 변환을 "
                                        "쓸 수 없어 세이브 파일의 글자를 읽을 수 없습니다. "
                                        "에디터를 시작할 수 없습니다."),
                         platform::MsgIcon::Error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Without Qt's Korean translation the editor works the same; only Qt's
    // own texts (standard buttons, the folder dialog) stay in English.
    if (!platform::setUpApplication())
        qWarning("Qt's Korean translation is not installed; Qt's own buttons and dialogs "
                 "stay in English.");

    if (!Start_Check()) return 1;

    auto* intro = new frm_intro;
    intro->setAttribute(Qt::WA_DeleteOnClose);
    intro->show();
    return app.exec();
}
