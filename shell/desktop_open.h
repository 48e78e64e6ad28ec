#pragma once
// Files and web addresses handed to the desktop (help pages, the maker's web
// site): the desktop's default handler opens them.
#include <QUrl>
#include <functional>

void openWithDesktop(const QUrl &url);
// Replaces the opener (tests record what would be opened); nullptr restores it.
void setDesktopOpener(std::function<void(const QUrl &)> opener);
