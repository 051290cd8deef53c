#pragma once

// Deletes every entry of the user's internet cache, its cookies and history
// included, and ends the session's cookies. Blocks until done; any thread.
void ClearInternetCache();
