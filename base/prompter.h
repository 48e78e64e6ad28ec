#pragma once
// A Yes/No question a routine below the screens puts to the operator. The
// caller hands one in: a form's prompter shows the box (ui/msg_box.h), a bulk
// run's answers without asking, a test's is scripted.
#include "base/refusal.h"

#include <QString>

class Prompter {
public:
    virtual ~Prompter() = default;
    // true on Yes. The caption is the box's ("信息提醒" for the questions of
    // the postings and cancels).
    virtual bool yesNo(const QString &text, const QString &caption) = 0;
};

// Answers every question with the same answer, without showing anything.
class FixedAnswer : public Prompter {
public:
    explicit FixedAnswer(bool yes) : m_yes(yes) {}
    bool yesNo(const QString &, const QString &) override { return m_yes; }

private:
    bool m_yes;
};
