#pragma once
// Openers of the expense and income dialogs for the every-form gallery, in a
// unit of their own: their rules' header and the partners' name one text
// each under the same name.
#include <functional>
#include <utility>
#include <vector>

std::vector<std::pair<const char *, std::function<void()>>> expenseDialogOpeners();
