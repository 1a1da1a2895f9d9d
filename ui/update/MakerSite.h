#pragma once

namespace quorvel
{

/** The maker's web site, over https: the update manifest and the manual live under it. */
inline constexpr const char* makerSiteOrigin = "https://www.drenik-audio.com";

} // namespace quorvel
