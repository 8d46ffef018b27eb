/*
 * Reads and writes the shell's own settings through a SettingsStore and turns any missing or
 * failed read into a default. Two helpers give each loader a fallback in one call. Page sizes are
 * stored in micrometres and converted by the setting helpers. The colour model and the category
 * are dwords cast to signed. The FTP account mixes key names from setting_names with the two local
 * ones.
 */
#include "shell/shell_settings.h"

#include "platform/utf16.h"
#include "view/setting_names.h"
#include "view/sheets/settings_page_models.h"

namespace zel {

namespace {

constexpr std::string_view kFtpSecure = "FtpSecure";
constexpr std::string_view kFtpCaFile = "FtpCaFile";

uint32_t ReadDword(const SettingsStore& store, std::string_view name, uint32_t fallback) {
  uint32_t v = fallback;
  // Returns fallback whenever the store reports a failed read, whatever it left in v.
  return store.ReadSettingDword(name, v) ? v : fallback;
}

std::u16string ReadString(const SettingsStore& store, std::string_view name) {
  std::u16string text;
  // Any failed read gives an empty string.
  return store.ReadSettingString(name, text) ? text : std::u16string();
}

}  // namespace

PageSize LoadDefaultPageSize(const SettingsStore& store) {
  // Example: a stored width of 148000 with no height stored reads the height default of 210000,
  // and both sides then pass through the range check below.
  const PageSize size{setting::FromMicrometres(ReadDword(store, setting::kPageWidth, kDefaultPageWidthStored)),
                      setting::FromMicrometres(ReadDword(store, setting::kPageHeight, kDefaultPageHeightStored))};
  // The settings file is taken only for what the settings sheet accepts;
  // a side out of range gives the default page, both sides together.
  const auto ok = [](float side) { return side >= kMinPageSide && side <= kMaxPageSide; };
  if (ok(size.width) && ok(size.height)) return size;
  return PageSize{setting::FromMicrometres(kDefaultPageWidthStored), setting::FromMicrometres(kDefaultPageHeightStored)};
}

void SaveDefaultPageSize(SettingsStore& store, PageSize size) {
  store.WriteSettingDword(setting::kPageWidth, setting::ToMicrometres(size.width));
  store.WriteSettingDword(setting::kPageHeight, setting::ToMicrometres(size.height));
}

void SaveShowPage(SettingsStore& store, bool show) { store.WriteSettingDword(setting::kShowPage, show ? 1 : 0); }

int32_t LoadColorModel(const SettingsStore& store) {
  const uint32_t model = ReadDword(store, setting::kColorModel, 0);
  // The unsigned test also sends any value that would be negative as int32_t to 0, since such
  // values are above 1.
  return model <= 1 ? static_cast<int32_t>(model) : 0;
}
void SaveColorModel(SettingsStore& store, int32_t model) {
  store.WriteSettingDword(setting::kColorModel, static_cast<uint32_t>(model));
}

std::optional<int32_t> LoadLastCategory(const SettingsStore& store) {
  uint32_t v = 0;
  if (!store.ReadSettingDword(setting::kLastCategory, v)) return std::nullopt;
  // A stored value above INT32_MAX comes back negative. SaveLastCategory writes a negative
  // category as the matching large unsigned value, so it reads back unchanged.
  return static_cast<int32_t>(v);
}
void SaveLastCategory(SettingsStore& store, int32_t category) {
  store.WriteSettingDword(setting::kLastCategory, static_cast<uint32_t>(category));
}

FtpAccount LoadFtpAccount(const SettingsStore& store) {
  FtpAccount a;
  a.server = ReadString(store, setting::kFtpServer);
  a.folder = ReadString(store, setting::kFtpFolder);
  a.username = ReadString(store, setting::kFtpUsername);
  a.password = ReadString(store, setting::kPassword);
  a.port = ReadDword(store, setting::kFtpPort, kDefaultFtpPort);
  // Any non-zero stored value counts as secure.
  a.secure = ReadDword(store, kFtpSecure, 0) != 0;
  return a;
}

std::string LoadFtpCaFile(const SettingsStore& store) { return ToUtf8(ReadString(store, kFtpCaFile)); }

// Each key is written on its own, so a write that fails leaves the keys before it already written.
void SaveFtpAccount(SettingsStore& store, const FtpAccount& a) {
  store.WriteSettingString(setting::kFtpServer, a.server);
  store.WriteSettingString(setting::kFtpFolder, a.folder);
  store.WriteSettingString(setting::kFtpUsername, a.username);
  store.WriteSettingString(setting::kPassword, a.password);
  store.WriteSettingDword(setting::kFtpPort, a.port);
  store.WriteSettingDword(kFtpSecure, a.secure ? 1 : 0);
}

std::u16string LoadDefaultTemplate(const SettingsStore& store) { return ReadString(store, setting::kDefaultTemplate); }
void SaveDefaultTemplate(SettingsStore& store, std::u16string_view name) {
  store.WriteSettingString(setting::kDefaultTemplate, name);
}
std::u16string LoadLastTempFile(const SettingsStore& store) { return ReadString(store, setting::kLastTempFile); }
void SaveLastTempFile(SettingsStore& store, std::u16string_view name) {
  store.WriteSettingString(setting::kLastTempFile, name);
}

}  // namespace zel
