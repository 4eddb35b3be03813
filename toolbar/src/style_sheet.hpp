#pragma once

namespace tembra::toolbar {

// The kit's own rules, inserted at the front of the head so the page's linked sheets win over them.
inline constexpr const char* style_sheet = R"css(.menubar-option {
  color: #171717;
  font-size: 0.8em;
  padding-left: 0.4em;
  padding-right: 0.4em;
  height: 24px;
  border-radius: 4px;
  display: inline-flex;
  justify-content: space-between;
}
.menubar-option:hover {
  cursor: pointer;
  background-color: #D4D4D4;
  transition: 0.25s;
}
.menubar-menu {
  position: fixed;
  top: 28px;
  display: flex;
  flex-direction: column;
  text-align: left;
  z-index: 1;
  padding: 0.2em;
  border-radius: 4px;
  min-width: 10em;
  border: 1px solid #D4D4D4;
  background-color: #e0e0e0;
}
.titlebar-light-invert {
  background: #064E3B;
}
.titlebar-light {
  background: #e0e0e0;
}
.titlebar-button-light-invert:hover {
  background: #e0e0e0;
}
.titlebar-button-light:hover {
  background: #D4D4D4;
}
.titlebar {
  height: 32px;
  user-select: none;
  display: flex;
  justify-content: space-between;
  position: fixed;
  top: 0;
  left: 0;
  right: 0;
}
.titlebar-title {
  width: 30%;
  position: absolute;
  vertical-align: middle;
  font-size: 0.8em;
  line-height: 32px;
  font-family: 'Segoe UI', Tahoma, Geneva, Verdana, sans-serif;
  overflow: hidden;
}
.titlebar-title-line {
  display: inline-flex;
  max-width: 100%;
  vertical-align: top;
  pointer-events: none;
}
.titlebar-title-text {
  overflow: hidden;
  text-overflow: ellipsis;
  white-space: pre;
}
.titlebar-title-note {
  flex: none;
  white-space: pre;
}
.titlebar-buttons {
  display: inline-flex;
  justify-content: center;
  align-items: center;
  height: 32px;
  padding-left: 4px;
  justify-content: flex-end;
  user-select: none;
  -webkit-user-select: none;
}
.titlebar-user-button:hover {
  cursor: pointer;
  background-color: #D4D4D4;
  transition: 0.25s;
}
.titlebar-user-button {
  border-radius: 4px;
  display: inline-flex;
  justify-content: center;
  align-items: center;
  width: 24px;
  height: 24px;
  margin: 4px 2px;
  user-select: none;
  -webkit-user-select: none;
}
.titlebar-input {
  margin-left: 0.2em;
  margin-right: 0.2em;
  padding-left: 1em;
  padding-right: 1em;
  margin: auto;
  height: 14px;
}
.titlebar-row {
  display: flex;
  justify-content: flex-start;
}
.titlebar-button {
  display: inline-flex;
  justify-content: center;
  align-items: center;
  width: 48px;
  height: 32px;
  user-select: none;
  -webkit-user-select: none;
}
.titlebar-button:hover {
  transition: 0.25s;
}
.titlebar-icon {
  padding-top: 8px;
  padding-bottom: 8px;
  padding-left: 16px;
  padding-right: 16px;
}
.titlebar-icon-invert {
  filter: invert(1);
}
.titlebar-icon-invert:hover {
  filter: invert(0);
}
.titlebar-button-close:hover {
  background: #9c2a2a;
}
)css";

}  // namespace tembra::toolbar
