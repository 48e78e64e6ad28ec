#pragma once
// How one part of the program opens a form of another without including it:
// each feature registers its forms under the form's class name ("TF_Khgl")
// when the program starts, and the main window's entries, other features'
// buttons and the tests open them by that name.
//
// A form that takes a typed argument or gives a typed result receives and
// returns it as a QVariant holding the feature's own struct (declared in a
// header of the lower layers both sides see, or a plain value: a code, a
// number). Nothing is passed through global strings.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

using FormOpener = std::function<QVariant(QWidget *parent, const QVariant &argument)>;

// Registers (or replaces) the opener of a form.
void registerForm(const QString &name, FormOpener opener);
bool formRegistered(const QString &name);
// Opens the form and returns its result; an invalid QVariant when no form is
// registered under the name (the caller's entry then does nothing).
QVariant openForm(const QString &name, QWidget *parent = nullptr, const QVariant &argument = {});
// Names registered so far, in registration order (the every-form test walks it).
QStringList registeredForms();
