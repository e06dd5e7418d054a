/* Ids of the dialogs and menus of the browsing tools (the staff movie list, search, statistics, calendar and personal information) and of their controls, shared by
   browse/win/browse.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2500 to 2599 (docs/dialogs.md). None yet. */
#ifndef KINOVAR_BROWSE_RESOURCE_IDS_H
#define KINOVAR_BROWSE_RESOURCE_IDS_H

#endif
