/* Ids of the dialogs and menus of the images (the attached-image viewer) and of their controls, shared by
   image/win/image.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2600 to 2699 (docs/dialogs.md). The viewer has no template: its window is made from a template built
   in memory. */
#ifndef KINOVAR_IMAGE_RESOURCE_IDS_H
#define KINOVAR_IMAGE_RESOURCE_IDS_H

#define IDC_IMAGEVIEWER 1095        /* the viewer's window id (its pane descriptor's list id) */
#define IDM_IMAGE_SHOW 40035        /* 添付画像: the menu item, Ctrl+D and the toolbar's image button */
#define IDM_IMAGE_FOLLOW 1034       /* sent by the main window: it moved or its index list was resized */
#define IDM_IMAGE_CLOSE 40080       /* 画像を閉じる, in the viewer's menu */
#define IDM_IMAGE_FILE_FIRST 41000  /* + n: file n of a sub-folder, in the viewer's menu */

#endif
