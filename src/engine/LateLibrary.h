// A C library that the program opens when it first needs it, not at the start: each one linked
// to the program is loaded and bound before the window can show. Once open it stays loaded until
// the program ends (threads it started may still run when this object goes).
#pragma once

#include <QByteArray>
#include <QString>

class LateLibrary {
public:
    // `soname`: the library's name with the major version the program was written against.
    explicit LateLibrary(QByteArray soname);
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Opens it; false, with the loader's reason in problem(), when it cannot be had.
    bool open();
    // Sets `function` to the library's function `name`, of the type the library's header gives
    // it; false (and a problem) when the library lacks it.
    template <typename Function> bool resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }
    const QString& problem() const { return problem_; }
    QString soname() const { return QString::fromLatin1(soname_); }

private:
    void* symbol(const char* name);

    QByteArray soname_;
    void* handle_ = nullptr;
    QString problem_;
};
