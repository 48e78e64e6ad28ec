#pragma once
// A scripted prompter that fails the test when asked while a transaction of
// the book is open: a routine must ask every question first.
#include "books/data_module.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

class OutsideTxPrompter : public ScriptedPrompter {
public:
    bool yesNo(const QString &text, const QString &caption) override
    {
        EXPECT_EQ(db().txDepth(), 0) << "asked inside a transaction: " << text.toStdString();
        return ScriptedPrompter::yesNo(text, caption);
    }
};
