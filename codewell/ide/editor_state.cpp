/*
 * Defines the one EditorState object that the editor's code shares.
 */
#include "editor_state.h"

EditorState g_editor;
