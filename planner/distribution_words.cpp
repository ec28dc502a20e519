/*
 * Translates the plant file's distribution keys into the Verteilung column's German words and
 * back. Any other text passes through unchanged.
 */
#include "planner/distribution_words.h"

namespace planner {

std::string_view distributionWord(plan::Distribution distribution)
{
    return distribution == plan::Distribution::Even ? "verteilt" : "am Ende";
}

std::string distributionWord(std::string_view text)
{
    // Only a text that plan::parseDistribution accepts gets the German word.
    if (const auto distribution = plan::parseDistribution(text))
        return std::string(distributionWord(*distribution));
    return std::string(text);
}

std::string distributionKeyOf(std::string_view text)
{
    // Checked against each German word. A key such as "even" matches none and is returned as it
    // stands.
    for (const plan::Distribution distribution :
         {plan::Distribution::End, plan::Distribution::Even})
        if (text == distributionWord(distribution))
            return std::string(plan::distributionKey(distribution));
    return std::string(text);
}

} // namespace planner
