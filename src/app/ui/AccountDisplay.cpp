// The account fields of the GUI manager that the menu bar shows and changes.
#include <mutex>

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "app/ui/GUIManager.hpp"

std::string GUIManager::accountDisplayName() const {
    std::lock_guard<std::mutex> lock(accountMutex_);
    return accountName_.empty() ? std::string("Engineer") : accountName_;
}

void GUIManager::signOut() {
    // This device forgets the account; its token leaves the secret store.
    const bool tokenRemoved = UserConfig::instance().clearAccount();
    {
        std::lock_guard<std::mutex> lock(accountMutex_);
        accountEmail_.clear();
        accountName_ = "Engineer";
    }
    if (tokenRemoved)
        Notifications::instance().push("Signed out.", 1);
    else
        Notifications::instance().push(
            "Signed out here, but the sign-in token could not be removed from the secret store; it may sign you in "
            "again at the next start.",
            3);
}
