#pragma once
// The folder question of the program's file dialog (ui/modal.h): a handler
// installed there answers it as a file question with no filter.
#include <QString>

namespace Modal {
// A folder; "" when cancelled.
QString askFolder(const QString &caption, const QString &dir = {});
} // namespace Modal
