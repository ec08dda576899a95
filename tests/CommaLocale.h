#pragma once
// Switches the process's numeric locale to one whose decimal separator is "," for a scope, and
// back, so a test can prove that what it writes and reads does not depend on the locale. The
// locale is made into the build tree (tests/CommaLocale.cmake); Active() is false only when
// that failed, which the test reports as a failure.

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

class ScopedCommaLocale {
  public:
    ScopedCommaLocale() {
        if (const char* v = std::getenv("LOCPATH")) oldPath_ = v;
        oldNumeric_ = std::setlocale(LC_NUMERIC, nullptr);
        setenv("LOCPATH", RV350_TEST_LOCALE_DIR, 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
                  std::localeconv()->decimal_point[0] == ',';
    }
    ~ScopedCommaLocale() {
        std::setlocale(LC_NUMERIC, oldNumeric_.c_str());
        if (oldPath_)
            setenv("LOCPATH", oldPath_->c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool Active() const { return active_; }

  private:
    std::string oldNumeric_;
    std::optional<std::string> oldPath_;
    bool active_ = false;
};
