#pragma once
// Registers the job-work windows by the names the menus open.
namespace jobwork {
void registerJobWork();
}
