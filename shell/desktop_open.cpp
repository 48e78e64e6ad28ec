#include "shell/desktop_open.h"

#include <QDesktopServices>

static std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

void openWithDesktop(const QUrl &url)
{
    if (opener()) opener()(url);
    else QDesktopServices::openUrl(url);
}

void setDesktopOpener(std::function<void(const QUrl &)> f) { opener() = std::move(f); }
