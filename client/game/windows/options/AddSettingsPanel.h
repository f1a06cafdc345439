#pragma once
// How a scene offers the options window: the window added to its UI root as the modal
// control of the last modal slot, opened at once when a display switch just handed over a
// prompt.
class SControlContainer;
class SettingsPanel;

SettingsPanel* AddSettingsPanel(SControlContainer* container);
