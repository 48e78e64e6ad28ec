/*
 * Answers yes/no questions from a queue of expected text fragments and records every question
 * asked. Expectations match strictly in order: only the front one is tried, and its meanwhile step
 * runs before its answer is returned.
 */
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

ScriptedPrompter &ScriptedPrompter::expect(const QString &textPart, bool yes)
{
    m_expected.push_back({textPart, yes});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::meanwhile(std::function<void()> step)
{
    if (m_expected.empty())
        ADD_FAILURE() << "meanwhile without an expected question";
    else
        m_expected.back().meanwhile = std::move(step);
    return *this;
}

bool ScriptedPrompter::yesNo(const QString &text, const QString &caption)
{
    m_asked.push_back({text, caption});
    // A question that matches only a later expectation counts as unexpected. It is then answered
    // Yes under the all-yes switch, or it fails the test and gets No.
    if (!m_expected.empty() && text.contains(m_expected.front().part)) {
        const Expected e = m_expected.front();
        m_expected.pop_front();
        if (e.meanwhile) e.meanwhile();
        return e.yes;
    }
    if (m_allYes) return true;
    ADD_FAILURE() << "unexpected question [" << caption.toStdString() << "] " << text.toStdString()
                  << (m_expected.empty() ? std::string()
                                         : " (expected one containing \"" + m_expected.front().part.toStdString() + "\")");
    return false;
}
