#include "model/LSendSuppression.h"

#include <exception>

void LSendSuppression::RunOrDefer(const void* key, std::function<void()> work) {
    if (!work) return;
    if (depth_ == 0) {
        work();
        return;
    }
    for (const auto& d : deferred_)
        if (key && d.first == key) return;
    deferred_.emplace_back(key, std::move(work));
}

void LSendSuppression::Close() {
    if (--depth_ > 0 || draining_) return;
    // The work runs with sending back on. It may open brackets of its own; what those defer
    // joins the queue and runs in this same pass.
    const bool unwinding = std::uncaught_exceptions() > 0;
    std::exception_ptr first;
    draining_ = true;
    while (!deferred_.empty()) {
        std::function<void()> work = std::move(deferred_.front().second);
        deferred_.erase(deferred_.begin());
        try {
            work();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    draining_ = false;
    // A failure already on its way out wins; a second exception cannot leave a destructor then.
    if (first && !unwinding) std::rethrow_exception(first);
}
