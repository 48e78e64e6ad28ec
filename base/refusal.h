#pragma once
// A refusal: the routine would not do what it was asked and changed nothing.
// It carries the text to show the operator and the caption of its box; the
// routines below the screens raise it, the form that called them shows it
// (Msg::refused in ui/msg_box.h). Database failures are SqlError, not this.
#include <QString>
#include <stdexcept>

// Captions of the system's boxes: a notice or refusal, and a question.
inline const QString kNoticeCaption = QStringLiteral("系统提示");
inline const QString kQuestionCaption = QStringLiteral("信息提醒");

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &text, const QString &caption = kNoticeCaption)
        : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption)
    {
    }
    QString text() const { return m_text; }
    QString caption() const { return m_caption; }
    // The text (the name the postings' callers use).
    QString message() const { return m_text; }

private:
    QString m_text;
    QString m_caption;
};
