#pragma once

#include <string>

namespace PublicComponentCenter {

/// The publisher pages the compliance buttons open.
enum class StorePage { PrivacyPolicy, ContactCustomerService, MoreWonderful, CleanPackageData };

/// The page's title as the stand-in panel shows it ("Privacy policy").
inline std::string StorePageTitle(StorePage page) {
    switch (page) {
        case StorePage::PrivacyPolicy:
            return "Privacy policy";
        case StorePage::ContactCustomerService:
            return "Customer service";
        case StorePage::MoreWonderful:
            return "More games";
        case StorePage::CleanPackageData:
            return "Clear package data";
    }
    return "Page";
}

}  // namespace PublicComponentCenter
