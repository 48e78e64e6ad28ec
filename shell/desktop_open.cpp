#include "shell/desktop_open.h"

#include "ui/msg_box.h"

#include <QDesktopServices>

static std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

void openWithDesktop(const QUrl &url)
{
    if (opener()) opener()(url);
    else if (!QDesktopServices::openUrl(url))
        // No program on this desktop for it: said, naming the file.
        Msg::info(QStringLiteral("无法打开文件：") + (url.isLocalFile() ? url.toLocalFile() : url.toString()));
}

void setDesktopOpener(std::function<void(const QUrl &)> f) { opener() = std::move(f); }
