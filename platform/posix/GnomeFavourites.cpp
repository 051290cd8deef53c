// The desktop's favourites: GNOME Shell's list of desktop-file ids.
#include <gio/gio.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Shortcuts.h"
#include "platform/glib/GLibHandles.h"

namespace {

constexpr char kShellSchema[] = "org.gnome.shell";
constexpr char kFavouritesKey[] = "favorite-apps";

struct GSettingsSchemaDeleter {
  void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};

// GSettings ends the process for a schema or key that is not installed (or a
// schema without a path of its own), so all are looked up first.
bool FavouritesInstalled() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) {
    return false;
  }
  const std::unique_ptr<GSettingsSchema, GSettingsSchemaDeleter> schema(
      g_settings_schema_source_lookup(source, kShellSchema, TRUE));
  return schema && g_settings_schema_get_path(schema.get()) != nullptr &&
         g_settings_schema_has_key(schema.get(), kFavouritesKey);
}

std::vector<const char*> Without(char** ids, const std::string& id) {
  std::vector<const char*> kept;
  for (char** each = ids; *each != nullptr; ++each) {
    if (id != *each) {
      kept.push_back(*each);
    }
  }
  kept.push_back(nullptr);
  return kept;
}

}  // namespace

void RemoveFromDesktopFavourites(const std::string& link) {
  if (!FavouritesInstalled()) {
    return;
  }
  const std::string id = std::filesystem::path(link).filename().string();
  const GObjectPtr<GSettings> settings(g_settings_new(kShellSchema));
  const GTextList ids(g_settings_get_strv(settings.get(), kFavouritesKey));
  if (!g_strv_contains(ids.get(), id.c_str())) {
    return;
  }
  g_settings_set_strv(settings.get(), kFavouritesKey, Without(ids.get(), id).data());
  // The uninstaller ends soon after; the change must reach the desktop first.
  g_settings_sync();
}
