#pragma once
// The shipped cable and master catalogues the tests judge by, each loaded once from the
// compiled-in copy (no installed file, no user's), and a shipped master by its designation.

#include <variant>

#include <gtest/gtest.h>

#include "plan/cable_catalogue.h"
#include "plan/master_catalogue.h"

namespace shipped {

inline const plan::CableCatalogue &cables()
{
    static const plan::CableCatalogue catalogue =
        std::get<plan::CableCatalogue>(plan::loadCatalogue({}));
    return catalogue;
}

inline const plan::MasterCatalogue &masters()
{
    static const plan::MasterCatalogue catalogue =
        std::get<plan::MasterCatalogue>(plan::loadMasterCatalogue({}));
    return catalogue;
}

inline const plan::MasterEntry &master(const char *designation)
{
    const plan::MasterEntry *entry = masters().find(designation);
    EXPECT_NE(entry, nullptr) << designation;
    return *entry;
}

} // namespace shipped
