/*
 * Keeps drawers by name and builds one shared registry on first use from four register calls, in
 * order. Add refuses null drawers and names already taken, so the earliest registration of a name
 * wins.
 */
#include "tools/sample-resources/art/art_registry.h"

#include <exception>
#include <string>

namespace art {

bool ArtRegistry::Add(const std::string& name, SheetDrawer drawer)
{
    // emplace leaves an existing entry untouched and reports false.
    return drawer != nullptr && drawers_.emplace(name, drawer).second;
}

SheetDrawer ArtRegistry::Find(const std::string& name) const
{
    auto found = drawers_.find(name);
    return found == drawers_.end() ? nullptr : found->second;
}

std::vector<std::string> ArtRegistry::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, drawer] : drawers_)
        names.push_back(name);
    return names;
}

const ArtRegistry& Drawers()
{
    static const ArtRegistry registry = [] {
        ArtRegistry r;
        RegisterPeopleArt(r);
        RegisterCreatureArt(r);
        RegisterPlaceArt(r);
        RegisterInterfaceArt(r);
        return r;
    }();
    return registry;
}

double NumberParam(const SheetJob& job, const char* key, double fallback)
{
    const auto text = job.entry.param(key);
    if (!text)
        return fallback;
    try {
        // stod accepts a leading number, so "12px" reads as 12; text with no number, or one out of
        // range, throws and gives the fallback.
        return std::stod(*text);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace art
