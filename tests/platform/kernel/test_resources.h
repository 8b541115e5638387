// Ids of the kernel tests' resource script.
#define IDS_HELLO 1
#define IDS_LAST 17
#define IDM_OPEN 101
#define IDM_EXIT 102
#define IDM_BOLD 103
#define IDD_ABOUT 200
#define IDC_NAME 201

// Styles and ids the script uses, where the layer's headers lack them.
#ifndef DS_MODALFRAME
#define DS_MODALFRAME 0x80L
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x80L
#endif
#ifndef IDOK
#define IDOK 1
#endif
