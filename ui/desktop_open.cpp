#include "ui/desktop_open.h"
#include "ui/msg_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

void sayCannotOpen(const QUrl &url) { Msg::info(cannotOpenText(url)); }
} // namespace

QString cannotOpenText(const QUrl &url)
{
    // A web address is no file: the operator is told which of the two failed.
    if (url.isLocalFile()) return QStringLiteral("无法打开文件：") + url.toLocalFile();
    return QStringLiteral("无法打开网址：") + url.toString();
}

void openWithDesktop(const QUrl &url)
{
    if (opener()) {
        opener()(url);
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open starts the program the desktop associates with the file and
    // reports by its exit code whether there is one; Qt's own call only tells
    // whether xdg-open could be started. The code is read when it ends,
    // without holding the window meanwhile.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        auto *p = new QProcess(QCoreApplication::instance());
        p->setProgram(xdgOpen);
        p->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(p, &QProcess::finished, p, [p, url](int code, QProcess::ExitStatus status) {
            p->deleteLater();
            if (status != QProcess::NormalExit || code != 0) sayCannotOpen(url);
        });
        QObject::connect(p, &QProcess::errorOccurred, p, [p, url](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart) return;
            p->deleteLater();
            sayCannotOpen(url);
        });
        p->start();
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url)) sayCannotOpen(url);
}

void setDesktopOpener(std::function<void(const QUrl &)> f) { opener() = std::move(f); }
