#pragma once

// Chooses, for this program alone (by its file name, in the user's
// registry), the control's current document engine, its blocking of the
// windows and downloads that no click or key press of the player started,
// and no local-machine zone rights for pages. Before the first control.
void SetBrowserFeaturesForProgram();
