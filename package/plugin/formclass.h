#pragma once
// A reference to a business window class: its name and how to make one. A class whose window
// is not part of the package yet has a name and no maker.

#include "package/ui/qnform.h"

#include <QString>
#include <functional>

struct TFormClass {
    QString ClassName;
    std::function<TQnForm*()> Create;

    bool IsNone() const { return ClassName.isEmpty(); }
    bool Available() const { return static_cast<bool>(Create); }

    template <class T> static TFormClass Of() {
        return {QString::fromLatin1(T::staticMetaObject.className()), [] {
                    T* form = new T();
                    form->AfterConstruction();
                    return static_cast<TQnForm*>(form);
                }};
    }
    static TFormClass Pending(const char* className) { return {QString::fromLatin1(className), {}}; }
};
