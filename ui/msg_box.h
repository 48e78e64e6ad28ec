#pragma once
// The system's message boxes. Every box the program shows goes through here,
// so tests can answer and record them instead of a window popping up.
#include "base/prompter.h"
#include "base/refusal.h"

#include <QString>

class QWidget;

namespace Msg {

enum class Kind { Info, Plain, YesNo, YesNoCancel, Warning };
enum class Answer { Ok, Yes, No, Cancel };

struct Box {
    Kind kind;
    QString caption;
    QString text;
};

// Something that shows (or, in tests, answers) a box.
class Handler {
public:
    virtual ~Handler() = default;
    virtual Answer show(const Box &box) = 0;
};

// Installs a handler; nullptr restores the on-screen boxes. Returns the previous one.
Handler *setHandler(Handler *h);
Handler *handler();

// Parent widget for on-screen boxes (defaults to the active window).
void setParentWidget(QWidget *w);

inline const QString &kNotice = kNoticeCaption;     // "系统提示"
inline const QString &kQuestion = kQuestionCaption; // "信息提醒"

// Notice or refusal: "系统提示", information icon, OK.
void info(const QString &text, const QString &caption = kNotice);
// OK box without icon (the application-wide error handler).
void plain(const QString &text, const QString &caption = kNotice);
// Warning icon, OK.
void warning(const QString &text, const QString &caption = kNotice);
// Question: "信息提醒", Yes/No; true on Yes.
bool yesNo(const QString &text, const QString &caption = kQuestion);
// Question with Yes/No/Cancel.
Answer yesNoCancel(const QString &text, const QString &caption = kQuestion);

// A refusal of the routines below the screens, shown as a notice with its caption.
void refused(const Refusal &r);

// The prompter a form hands to the postings and cancels: each question is a
// Yes/No box with the question's caption and text.
class BoxPrompter : public Prompter {
public:
    bool yesNo(const QString &text, const QString &caption) override { return Msg::yesNo(text, caption); }
};

} // namespace Msg
