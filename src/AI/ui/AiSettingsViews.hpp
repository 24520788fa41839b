#pragma once
// Two settings views the Preferences window shows: the AI provider settings
// (the model in use and the person's own API key) and the part-source keys
// (DigiKey and Mouser). Keys are kept in the per-user secret store, never in
// user_config.json. Interface thread.
#include <string>

// Edits `keyBuffer`; the preferences' OK makes it the configuration's key,
// and so does this view's "Save key" button.
void drawAiProviderSettings(std::string& keyBuffer);
// Each key is stored in the secret store as soon as its field is left.
void drawPartSourcesSettings();

// The secret store's entry names of the part-source keys.
namespace PartSourceKeys {
inline constexpr const char* kDigiKeyClientId = "parts.digikey.client_id";
inline constexpr const char* kDigiKeyClientSecret = "parts.digikey.client_secret";
inline constexpr const char* kMouserApiKey = "parts.mouser.api_key";
} // namespace PartSourceKeys
