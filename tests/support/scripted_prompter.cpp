#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

ScriptedPrompter &ScriptedPrompter::expect(const QString &textPart, bool yes)
{
    m_expected.push_back({textPart, yes});
    return *this;
}

bool ScriptedPrompter::yesNo(const QString &text, const QString &caption)
{
    m_asked.push_back({text, caption});
    if (!m_expected.empty() && text.contains(m_expected.front().part)) {
        const bool yes = m_expected.front().yes;
        m_expected.pop_front();
        return yes;
    }
    if (m_allYes) return true;
    ADD_FAILURE() << "unexpected question [" << caption.toStdString() << "] " << text.toStdString()
                  << (m_expected.empty() ? std::string()
                                         : " (expected one containing \"" + m_expected.front().part.toStdString() + "\")");
    return false;
}
