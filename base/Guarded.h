#pragma once

#include "base/AppError.h"
#include "base/Dialogs.h"

#include <exception>
#include <new>
#include <utility>

// Runs one event handler; an unexpected failure is shown to the user and the program carries
// on. Returns false when the handler failed.
template <typename Fn>
bool Guarded(Dialogs& dialogs, Fn&& handler) {
    try {
        std::forward<Fn>(handler)();
        return true;
    } catch (const InputError& e) {
        ShowInputError(dialogs, e.message());
    } catch (const AppError& e) {
        ShowFailure(dialogs, e.message());
    } catch (const std::bad_alloc&) {
        ShowFailure(dialogs, QStringLiteral("メモリが不足しています"));
    } catch (const std::exception& e) {
        ShowFailure(dialogs, QString::fromUtf8(e.what()));
    }
    return false;
}
