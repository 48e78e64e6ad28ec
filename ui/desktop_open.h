#pragma once
// Files and web addresses handed to the desktop (help pages, the maker's web
// site, import templates and samples): the desktop's default program opens
// them. When the desktop has no program for it, or no opener at all, the
// operator is told "无法打开文件：" with the file's name, or "无法打开网址："
// with the address.
#include <QString>
#include <QUrl>
#include <functional>

void openWithDesktop(const QUrl &url);
inline void openFileWithDesktop(const QString &path) { openWithDesktop(QUrl::fromLocalFile(path)); }
// What the failure says for the url.
QString cannotOpenText(const QUrl &url);
// Replaces the opener (tests record what would be opened); nullptr restores it.
void setDesktopOpener(std::function<void(const QUrl &)> opener);
