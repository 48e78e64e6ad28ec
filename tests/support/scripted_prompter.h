#pragma once
// Answering the questions of the routines below the screens in tests, and
// catching their refusals, without any widget.
//
//   ScriptedPrompter ask;
//   ask.expect("确认吗？", true).expect("是否继续？", false);
//   EXPECT_EQ(unCheckCj(n, ask), UnCheckResult::Declined);
//   EXPECT_EQ(ask.asked().size(), 2u);
//   EXPECT_EQ(refusalOf([&] { unCheckCj(n, ask); }), "…不能出库！");
//
// Each expected question names a part of its text and the answer; a question
// nobody expected fails the test with its caption and text and gets No.
#include "base/prompter.h"
#include "base/refusal.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompter : public Prompter {
public:
    struct Question {
        QString text;
        QString caption;
    };
    ScriptedPrompter &expect(const QString &textPart, bool yes);
    // What happens while the last expected question is open, before its
    // answer (another workstation's write: tests/support/workstation.h).
    ScriptedPrompter &meanwhile(std::function<void()> step);
    // Answers every question Yes (for tests that do not care).
    void answerAllYes(bool on) { m_allYes = on; }
    bool yesNo(const QString &text, const QString &caption) override;

    const std::vector<Question> &asked() const { return m_asked; }
    int pending() const { return int(m_expected.size()); }

private:
    struct Expected {
        QString part;
        bool yes;
        std::function<void()> meanwhile = {};
    };
    std::deque<Expected> m_expected;
    std::vector<Question> m_asked;
    bool m_allYes = false;
};

// The text of the Refusal that f raises, "" when it raises none.
template <class F>
QString refusalOf(F &&f)
{
    try {
        f();
    } catch (const Refusal &r) {
        return r.text();
    }
    return {};
}
