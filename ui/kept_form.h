#pragma once
// A form kept for the life of the program without a pointer of the caller's:
// the one kept form of type T, reached by whoever opens it (its
// registration), created on first use.
#include "ui/form.h"

template <class T>
T *&keptFormSlot()
{
    static T *form = nullptr;
    return form;
}
template <class T>
T &keptForm()
{
    return keptForm(keptFormSlot<T>());
}
// The kept form of type T freed (a test starting on another book); the next
// use creates it again.
template <class T>
void dropKeptForm()
{
    delete keptFormSlot<T>();
    keptFormSlot<T>() = nullptr;
}
