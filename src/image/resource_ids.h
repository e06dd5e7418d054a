/* Ids of the dialogs and menus of the images (the attached-image viewer) and of their controls, shared by
   image/win/image.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2600 to 2699 (docs/dialogs.md). None yet. */
#ifndef KINOVAR_IMAGE_RESOURCE_IDS_H
#define KINOVAR_IMAGE_RESOURCE_IDS_H

#endif
